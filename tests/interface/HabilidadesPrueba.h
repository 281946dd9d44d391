#pragma once
// An ability of the test definitions: registered, listed by the troop type, drawn from the
// abilities sheet.
#include <gtest/gtest.h>

#include "defs/DefHabilidad.h"
#include "defs/DefUnidad.h"
#include "defs/LecturaDefiniciones.h"
#include "interface/PanelOrdenes.h"
#include "world/NombresInternos.h"

namespace prueba {

inline TDefHabilidad* HabilidadDeTipo(TDefUnidad* tipo, const char* nombre, uint32_t flags,
                                      uint32_t condiciones = 0) {
    auto* habilidad = CrearDefinicion<TDefHabilidad>();
    habilidad->nombre = InternarNombre(nombre);
    habilidad->flagsTipo = flags;
    habilidad->condiciones = condiciones;
    habilidad->iconoCoord[0] = 3;
    habilidad->icono = HOJA_HABILIDADES;
    EXPECT_EQ(RegistrarDefHabilidad(habilidad), 0);
    EXPECT_EQ(tipo->habilidades.Insertar(habilidad->nombre, -1), 0);
    return habilidad;
}

}  // namespace prueba
