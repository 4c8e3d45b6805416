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
                            const std::vector<std::string> &methods)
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
           "function textOf(n){var e=document.getElementById(n);if(!e)return '';"
           "if(e.tagName==='INPUT'||e.tagName==='TEXTAREA'||e.tagName==='SELECT')return String(e.value);"
           "return e.textContent||'';}\n"
           "function post(id,values){if(!Object.prototype.hasOwnProperty.call(ids,id))return;"
           "var v={};ids[id].forEach(function(n){v[n]=(values&&Object.prototype.hasOwnProperty.call(values,n))?"
           "String(values[n]):textOf(n);});"
           "try{window.webkit.messageHandlers[handler].postMessage(JSON.stringify({id:id,values:v}));}catch(e){}}\n"
           "window.hvPost=post;\n"
           "document.addEventListener('click',function(e){var el=e.target;"
           "while(el&&el!==document){if(el.id&&Object.prototype.hasOwnProperty.call(ids,el.id)){"
           "if(!(el.classList&&el.classList.contains('disabled')))post(el.id);return;}el=el.parentNode;}},true);\n"
           // A method's arguments are its values, in the table's order; values
           // it is not given are read from the elements of those names.
           "var ext={};" + methodList + ".forEach(function(m){ext[m]=function(){var a=arguments,v={};"
           "(ids[m]||[]).forEach(function(n,i){if(i<a.length)v[n]=String(a[i]);});post(m,v);};});\n"
           "try{Object.defineProperty(window,'external',{value:ext,configurable:true});}catch(e){}\n"
           "})();\n";
}
