/*
 * Sets both flag values to zero and reports success, ignoring its arguments.
 */
#include "render/BaseDatosTarjetas.h"

int32_t CBaseDatosTarjetas::Init(CDisplayDevice* /*dispositivo*/,
                                 CLineaComandos* /*lineaComandos*/) {
    flagsGraficos_ = 0;
    flagsInicioD3D_ = 0;
    return 0;
}
