#include "web_shim.h"

#include "web_text.h"

namespace {

std::string IdTableJson(const std::vector<BridgeEventRule> &table)
{
    std::string out = "{";
    for (size_t i = 0; i < table.size(); ++i) {
        if (i)
            out += ",";
        out += JsStringLiteral(table[i].id) + ":[";
        for (size_t j = 0; j < table[i].values.size(); ++j)
            out += (j ? "," : "") + JsStringLiteral(table[i].values[j].name);
        out += "]";
    }
    return out + "}";
}

} // namespace

std::string BuildBridgeShim(const std::string &handlerName, const std::vector<BridgeEventRule> &table,
                            const std::vector<std::string> &methods, const std::string &clickToken)
{
    std::string methodList = "[";
    for (size_t i = 0; i < methods.size(); ++i)
        methodList += (i ? "," : "") + JsStringLiteral(methods[i]);
    methodList += "]";
    // Element texts are read as text (value of form fields, textContent
    // otherwise); the program validates every one of them again.
    return "(function(){\n"
           "var ids=" + IdTableJson(table) + ";\n"
           "var handler=" + JsStringLiteral(handlerName) + ";\n"
           // Taken before any page script runs, so a page cannot wrap them
           // to read what a user's click carries.
           "var token=" + JsStringLiteral(clickToken) + ",stringify=JSON.stringify,create=Object.create,sink=null;"
           "try{var mh=window.webkit.messageHandlers[handler];sink=mh.postMessage.bind(mh);}catch(e){}\n"
           "function textOf(n){var e=document.getElementById(n);if(!e)return '';"
           "if(e.tagName==='INPUT'||e.tagName==='TEXTAREA'||e.tagName==='SELECT')return String(e.value);"
           "return e.textContent||'';}\n"
           "function post(id,values,click){if(!Object.prototype.hasOwnProperty.call(ids,id))return;"
           "var v={};ids[id].forEach(function(n){v[n]=(values&&Object.prototype.hasOwnProperty.call(values,n))?"
           "String(values[n]):textOf(n);});"
           // No prototype: a page's setters or toJSON on Object.prototype never see it.
           "var m=create(null);m.id=id;m.values=v;if(click)m.click=click;"
           "try{(sink||function(t){window.webkit.messageHandlers[handler].postMessage(t);})(stringify(m));}catch(e){}}\n"
           "window.hvPost=function(id,values){post(id,values);};\n"
           "document.addEventListener('click',function(e){var el=e.target;"
           "while(el&&el!==document){if(el.id&&Object.prototype.hasOwnProperty.call(ids,el.id)){"
           "if(!(el.classList&&el.classList.contains('disabled')))post(el.id,null,e.isTrusted?token:'');return;}"
           "el=el.parentNode;}},true);\n"
           // A method's arguments are its values, in the table's order; values
           // it is not given are read from the elements of those names.
           "var ext={};" + methodList + ".forEach(function(m){ext[m]=function(){var a=arguments,v={};"
           "(ids[m]||[]).forEach(function(n,i){if(i<a.length)v[n]=String(a[i]);});post(m,v);};});\n"
           "try{Object.defineProperty(window,'external',{value:ext,configurable:true});}catch(e){}\n"
           "})();\n";
}
