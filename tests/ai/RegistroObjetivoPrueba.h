#pragma once
// Objectives stepped after their world and taken through a save file and back, with a context
// that holds the brain (and the world, when the objective's load needs it).
#include <string>

#include <gtest/gtest.h>

#include "ai/objectives/Objetivo.h"
#include "tests/base/ArchivoPrueba.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

namespace prueba {

// n steps: the world, then the objective, as the game steps its AI after the world.
inline void PasosObjetivo(CMundo* mundo, CObjetivo* objetivo, int n) {
    for (int i = 0; i < n; i++) {
        mundo->Actualizar();
        objetivo->Update();
    }
}

// The objective's record through the file in that direction; the pass's result.
inline int PasarObjetivo(const std::string& ruta, CObjetivo* objetivo, bool escribir,
                         CCerebroIA* cerebro, CMundo* mundo = nullptr) {
    CContextoSerializacion contexto;
    if (mundo) {
        contexto.PonerMundo(mundo);
    }
    contexto.PonerCerebroIA(cerebro);
    return Pasar(ruta, escribir, [&](CArchivo* a) { return objetivo->Serializar(a, &contexto); });
}

// The objective's record, saved.
inline TBytesArchivo GuardarObjetivo(const std::string& ruta, CObjetivo* objetivo,
                                     CCerebroIA* cerebro, CMundo* mundo = nullptr) {
    EXPECT_EQ(PasarObjetivo(ruta, objetivo, true, cerebro, mundo), 0);
    return Leer(ruta);
}

// The objective loaded from the bytes; the load's result.
inline int CargarObjetivo(const std::string& ruta, CObjetivo* objetivo,
                          const TBytesArchivo& bytes, CCerebroIA* cerebro,
                          CMundo* mundo = nullptr) {
    Escribir(ruta, bytes);
    return PasarObjetivo(ruta, objetivo, false, cerebro, mundo);
}

}  // namespace prueba
