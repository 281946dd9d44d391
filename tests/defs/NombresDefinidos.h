#pragma once
// What the loaded definitions name by text and no definition or file gives: the behaviour a
// unit's *BASE chooses, its familiar's type, the models its *MOTOR and the structures' visuals
// show (each model in the catalogue and its file under the data root's OBJ folder), and the
// groups the troop blocks need of every people's troop type. One line per fault; none when all
// resolve.
#include <filesystem>
#include <string>
#include <vector>

#include "defs/DefEstructura.h"
#include "defs/DefModelo.h"
#include "defs/DefUnidad.h"
#include "defs/DefVisual.h"
#include "defs/Definiciones.h"
#include "defs/TiposTropa.h"

namespace nombres_definidos {

// The models a *MOTOR or a visual's name brings up: a visual's own models, else the model of
// that name.
inline std::vector<std::string> ModelosDe(const char* nombre) {
    const TDefVisual* visual = BuscarDefVisual(nombre);
    if (!visual) {
        return {nombre};
    }
    std::vector<std::string> modelos;
    for (int i = 0; i < visual->normal.DarNumElementos(); i++) {
        modelos.emplace_back(visual->normal[i]->objeto);
    }
    return modelos;
}

inline void ComprobarModelos(const std::filesystem::path& raiz, const std::string& quien,
                             const char* nombre, std::vector<std::string>* fallos) {
    for (const std::string& modelo : ModelosDe(nombre)) {
        std::error_code error;
        const std::filesystem::path fichero = raiz / "OBJ" / (modelo + ".pba");
        if (!BuscarDefModelo(modelo.c_str())) {
            fallos->push_back(quien + ": modelo " + modelo + " fuera del catalogo");
        } else if (std::filesystem::file_size(fichero, error) == 0 || error) {
            fallos->push_back(quien + ": modelo " + modelo + " sin fichero que cargar");
        }
    }
}

inline void ComprobarUnidades(const std::filesystem::path& raiz,
                              std::vector<std::string>* fallos) {
    for (CIteradorLista<TDefUnidad*> it(DarListaDefUnidades()); !it.Terminado(); it.Siguiente()) {
        const TDefUnidad* unidad = it.DarElemento();
        const std::string quien = unidad->tipo;
        if (!unidad->base) {
            fallos->push_back(quien + ": *BASE sin comportamiento");
        }
        if (unidad->tipoFamiliar && !BuscarDefUnidad(unidad->tipoFamiliar)) {
            fallos->push_back(quien + ": familiar " + unidad->tipoFamiliar + " sin definir");
        }
        if (unidad->motor[0] != '\0') {
            ComprobarModelos(raiz, quien, unidad->motor, fallos);
        }
    }
}

inline void ComprobarEstructuras(const std::filesystem::path& raiz,
                                 std::vector<std::string>* fallos) {
    for (CIteradorLista<TDefEstructura*> it(DarListaDefEstructuras()); !it.Terminado();
         it.Siguiente()) {
        const TDefEstructura* estructura = it.DarElemento();
        const std::string quien = estructura->nombre;
        if (!BuscarDefVisual(estructura->representacion)) {
            fallos->push_back(quien + ": visual " + estructura->representacion + " sin definir");
            continue;
        }
        ComprobarModelos(raiz, quien, estructura->representacion, fallos);
    }
}

// Every group a troop block cannot do without, in every people's troop type of that name (a
// people may lack the others).
inline void ComprobarBloques(CTiposTropa* tipos, const char* tipo,
                             std::vector<std::string>* fallos) {
    for (CIteradorLista<CDefTipoTropa*> t(&tipos->tipos); !t.Terminado(); t.Siguiente()) {
        const CDefTipoTropa* definicion = t.DarElemento();
        if (std::string(definicion->nombre) != tipo) {
            continue;
        }
        for (CIteradorLista<CDefBloqueTropas*> b(&tipos->bloques); !b.Terminado();
             b.Siguiente()) {
            for (CIteradorLista<TEntradaBloqueTropas*> e(&b.DarElemento()->grupos);
                 !e.Terminado(); e.Siguiente()) {
                if ((e.DarElemento()->flags & FLAG_BLOQUE_NECESARIO) &&
                    !definicion->BuscarGrupo(e.DarElemento()->grupo)) {
                    fallos->push_back(std::string(b.DarElemento()->nombre) + ": grupo " +
                                      e.DarElemento()->grupo + " sin definir en " + tipo);
                }
            }
        }
    }
}

inline std::vector<std::string> NombresSinDefinir(const std::filesystem::path& raiz,
                                                  CTiposTropa* tipos) {
    std::vector<std::string> fallos;
    ComprobarUnidades(raiz, &fallos);
    ComprobarEstructuras(raiz, &fallos);
    if (tipos) {
        ComprobarBloques(tipos, "ESTANDAR", &fallos);
    }
    return fallos;
}

}  // namespace nombres_definidos
