// The extension library's entry: the office asks it for the add-in's two
// services by their implementation names.
#include "CVerdellDispatch.h"
#include "CVerdellMenuJob.h"

#include "UnoText.h"

#include <cppuhelper/factory.hxx>
#include <cppuhelper/implementationentry.hxx>
#include <uno/lbnames.h>

using namespace css;

namespace {

// The class inherits XInterface through several interfaces, so the cast to OWeakObject picks one
// unambiguous path. The returned Reference takes the first count on the new object.
uno::Reference<uno::XInterface> CreateDispatch(const uno::Reference<uno::XComponentContext> &context)
{
    return static_cast<cppu::OWeakObject *>(new CVerdellDispatch(context));
}

// The context goes unused because the job gets what it needs from its arguments.
uno::Reference<uno::XInterface> CreateMenuJob(const uno::Reference<uno::XComponentContext> &)
{
    return static_cast<cppu::OWeakObject *>(new CVerdellMenuJob);
}

// The row of nulls ends the table, as the helper gets no length; a new service goes before it.
const cppu::ImplementationEntry kEntries[] = {
    {CreateDispatch, CVerdellDispatch::ImplementationName, CVerdellDispatch::ServiceNames, cppu::createSingleComponentFactory, nullptr, 0},
    {CreateMenuJob, CVerdellMenuJob::ImplementationName, CVerdellMenuJob::ServiceNames, cppu::createSingleComponentFactory, nullptr, 0},
    {nullptr, nullptr, nullptr, nullptr, nullptr, 0},
};

} // namespace

// The helper compares the name with those in kEntries and returns a factory for the matching row,
// or null if none matches.
extern "C" SAL_DLLPUBLIC_EXPORT void *component_getFactory(const char *implementationName, void *serviceManager,
                                                           void *registryKey)
{
    return cppu::component_getFactoryHelper(implementationName, serviceManager, registryKey, kEntries);
}

// Tells the office which language binding the library's objects use, so that it can bridge calls
// where its own differs.
extern "C" SAL_DLLPUBLIC_EXPORT void component_getImplementationEnvironment(const char **environmentTypeName,
                                                                            uno_Environment **)
{
    *environmentTypeName = CPPU_CURRENT_LANGUAGE_BINDING_NAME;
}
