// What a step's work costs at its floor, measured beside the step in the
// same run (the benchmark asks for it): the same rows written by SQLite
// directly, in the shapes the step writes, into a data file of the program's
// layout without the program's own text indexes, with the moving and reading
// of the service's answer to the same request.
#pragma once

namespace long_steps {

class IStepWorld;

// A whole history downloaded again: the service's answer to the request the
// refresh makes (an account of its own with the same history, so that the
// program's login stays as it is) read as JSON, then, in one transaction,
// the stored rows the refresh replaces deleted and the answer's rows
// inserted. Seconds of the answer and the store; the preparation is not
// counted.
double CallRefreshFloor(IStepWorld &world, int nCalls);
double SmsRefreshFloor(IStepWorld &world, int nMessages);

} // namespace long_steps
