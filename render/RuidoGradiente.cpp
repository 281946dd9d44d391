#include "render/RuidoGradiente.h"

namespace {
bool g_tablasCreadas = false;
}

void CRuidoGradiente::CrearTablas() {
    g_tablasCreadas = true;
}

bool CRuidoGradiente::TablasCreadas() {
    return g_tablasCreadas;
}
