#pragma once
// Run states shared by objectives and tactics, and their sub-states.
#include <cstdint>

enum TEstadoBase : int32_t {
    E_BASE_RUN = 0,
    E_BASE_FINALIZADO = 1,
    E_BASE_ABORTADO = 2,
};
enum TSubEstadoBase : int32_t {
    E_SUB_BASE_RUN = 0,
    E_SUB_BASE_ESPERANDO_TROPAS = 1,
};
