/*
 * Gives the start-up call a definition whose body is empty.
 */
#include "render/RuidoGradiente.h"

void CRuidoGradiente::CrearTablas() {}
