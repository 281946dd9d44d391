#include "interface/Cinemascope.h"

#include <algorithm>

void CCinemascope::Tick() {
    progreso = cerrando ? std::max(progreso - 1, 0) : std::min(progreso + 1, kPasos);
}
