/*
 * Hooks the add-in's menu entries into a newly created Calc view. The job takes the document model
 * out of its nested arguments, checks that it is a spreadsheet and registers a fresh interceptor
 * with the model's current controller. Other documents are left as they are, and the result is
 * empty in every case.
 */
#include "CVerdellMenuJob.h"

#include "CVerdellContextMenu.h"
#include "VerdellCommands.h"

#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/ui/XContextMenuInterception.hpp>
#include <cppuhelper/supportsservice.hxx>

using namespace css;
using css::uno::Reference;
using css::uno::UNO_QUERY;

namespace {

Reference<frame::XModel> EnvironmentModel(const uno::Sequence<beans::NamedValue> &arguments)
{
    for (const beans::NamedValue &argument : arguments) {
        if (argument.Name != "Environment")
            continue;
        // The model sits one level down, as a named value inside Environment. If the extraction
        // fails, the sequence stays empty and the inner loop finds nothing.
        uno::Sequence<beans::NamedValue> environment;
        argument.Value >>= environment;
        for (const beans::NamedValue &value : environment)
            if (value.Name == "Model")
                return Reference<frame::XModel>(value.Value, UNO_QUERY);
    }
    return nullptr;
}

} // namespace

uno::Any CVerdellMenuJob::execute(const uno::Sequence<beans::NamedValue> &arguments)
{
    try {
        const Reference<frame::XModel> model = EnvironmentModel(arguments);
        // Querying a null model gives a null reference, so the test below covers a missing model
        // as well as one without service information.
        Reference<lang::XServiceInfo> info(model, UNO_QUERY);
        if (!info.is() || !info->supportsService("com.sun.star.sheet.SpreadsheetDocument"))
            return {};
        Reference<ui::XContextMenuInterception> interception(model->getCurrentController(), UNO_QUERY);
        if (interception.is())
            interception->registerContextMenuInterceptor(new CVerdellContextMenu);
    } catch (const uno::Exception &) {
        // A view without the entries is all that is lost.
    }
    return {};
}

OUString CVerdellMenuJob::ImplementationName()
{
    return OUString::createFromAscii(kMenuJobImplementation);
}

uno::Sequence<OUString> CVerdellMenuJob::ServiceNames()
{
    // The sequence copies the string, so the local may go out of scope.
    const OUString service("com.sun.star.task.Job");
    return uno::Sequence<OUString>(&service, 1);
}

OUString CVerdellMenuJob::getImplementationName()
{
    return ImplementationName();
}

sal_Bool CVerdellMenuJob::supportsService(const OUString &name)
{
    return cppu::supportsService(this, name);
}

uno::Sequence<OUString> CVerdellMenuJob::getSupportedServiceNames()
{
    return ServiceNames();
}
