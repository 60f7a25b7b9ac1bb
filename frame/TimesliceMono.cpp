/*
 * Forwards each of the engine's three callbacks to the scheduler phase of the same kind and keeps
 * no state itself.
 */
#include "frame/TimesliceMono.h"

#include "frame/Timeslice.h"

namespace fp {

void TimesliceMono::update() { Timeslice::RunStep(Timeslice::Method::Update); }
void TimesliceMono::fixedUpdate() { Timeslice::RunStep(Timeslice::Method::FixedUpdate); }
void TimesliceMono::lateUpdate() { Timeslice::RunStep(Timeslice::Method::LateUpdate); }

}  // namespace fp
