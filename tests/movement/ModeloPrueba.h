#pragma once
// Catalogue models made on the fly for body tests: a name, its animations with their lengths and
// its meshes with their texture slots, listed in the definitions registry (which the test empties
// around itself).
#include <cstring>
#include <initializer_list>
#include <utility>

#include "defs/DefModelo.h"
#include "defs/Definiciones.h"
#include "defs/LecturaDefiniciones.h"

namespace prueba {

inline TDefModelo* AnyadirModelo(const char* nombre,
                                 std::initializer_list<std::pair<const char*, int32_t>> animaciones,
                                 std::initializer_list<std::pair<const char*, int32_t>> objetos = {
                                     {"cuerpo", 2}}) {
    auto* modelo = CrearDefinicion<TDefModelo>();
    std::strncpy(modelo->nombre, nombre, sizeof modelo->nombre - 1);
    (void)modelo->animaciones.Init(0, kPasoVectorDinamico);
    (void)modelo->objetos.Init(0, kPasoVectorDinamico);
    for (const auto& [animacion, duracion] : animaciones) {
        TAnimacionDefModelo a;
        std::strncpy(a.nombre, animacion, sizeof a.nombre - 1);
        a.duracion = duracion;
        (void)modelo->animaciones.Insertar(a, -1);
    }
    for (const auto& [objeto, texturas] : objetos) {
        TObjetoDefModelo o;
        std::strncpy(o.nombre, objeto, sizeof o.nombre - 1);
        o.texturas = texturas;
        (void)modelo->objetos.Insertar(o, -1);
    }
    DarListaDefModelos()->Anyadir(modelo);
    return modelo;
}

}  // namespace prueba
