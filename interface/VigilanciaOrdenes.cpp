#include "interface/VigilanciaOrdenes.h"

#include <algorithm>

#include "base/Texto.h"
#include "defs/DefHabilidad.h"
#include "interface/HandleBoolScript.h"
#include "script/Handle.h"
#include "structures/Estructura.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/IInterfazJuego.h"
#include "world/Mundo.h"

namespace {

enum : int32_t { ENTE_SOLDADO = 0, ENTE_TROPA = 1, ENTE_ESTRUCTURA = 2 };

CEnte* BuscarEnte(CMundo* mundo, const TEnteVigilado& ente) {
    return mundo ? mundo->DarTablaEntes().BuscarHandle(ente.id) : nullptr;
}

// The unit type of a troop or soldier entry; null for another kind or a gone entity.
const TDefUnidad* TipoUnidadDe(CMundo* mundo, const TEnteVigilado& ente) {
    CEnte* encontrado = BuscarEnte(mundo, ente);
    if (ente.tipo == ENTE_TROPA && encontrado && encontrado->DarTipo() == TIPO_TROPA) {
        return static_cast<CTropa*>(encontrado)->DarDefUnidad();
    }
    if (ente.tipo == ENTE_SOLDADO && encontrado && encontrado->DarTipo() == TIPO_UNIDAD) {
        return static_cast<CUnidad*>(encontrado)->DarDefUnidad();
    }
    return nullptr;
}

const TDefEstructura* TipoEstructuraDe(CMundo* mundo, const TEnteVigilado& ente) {
    CEnte* encontrado = BuscarEnte(mundo, ente);
    const bool esEstructura =
        ente.tipo == ENTE_ESTRUCTURA && encontrado && encontrado->DarTipo() == TIPO_EA;
    return esEstructura ? static_cast<CEstructura*>(encontrado)->DarDefEstructura() : nullptr;
}

bool NombreDe(CMundo* mundo, const TEnteVigilado& ente, const std::string& nombre) {
    CEnte* encontrado = BuscarEnte(mundo, ente);
    const char* suyo = encontrado ? encontrado->DarNombre() : nullptr;
    return suyo && CompararSinMayusculas(suyo, nombre.c_str()) == 0;
}

// Whether any listed entity passes the test; an event without entities passes at once.
template <class Prueba>
bool AlgunEnte(const TEnteVigilado* entes, int32_t numero, Prueba prueba) {
    if (!entes || numero <= 0) {
        return true;
    }
    return std::any_of(entes, entes + numero, prueba);
}

// Steps 1 to 4 of the firing rule: the filters combine as alternatives.
bool Coincide(CMundo* mundo, const CVigilanciaOrdenes::TVigilancia& v, const TEnteVigilado* entes,
              int32_t numero) {
    if (v.tipoUnidad && AlgunEnte(entes, numero, [&](const TEnteVigilado& e) {
            return TipoUnidadDe(mundo, e) == v.tipoUnidad;
        })) {
        return true;
    }
    if (v.tipoEstructura && AlgunEnte(entes, numero, [&](const TEnteVigilado& e) {
            return TipoEstructuraDe(mundo, e) == v.tipoEstructura;
        })) {
        return true;
    }
    return v.hayTropa && AlgunEnte(entes, numero, [&](const TEnteVigilado& e) {
               return NombreDe(mundo, e, v.tropa);
           });
}

bool Dispara(CMundo* mundo, const CVigilanciaOrdenes::TVigilancia& v, const TEnteVigilado* entes,
             int32_t numero, const char* nombre) {
    if (v.habilidad) {
        return nombre && v.habilidad->nombre &&
               CompararSinMayusculas(nombre, v.habilidad->nombre) == 0;
    }
    if (!v.tipoUnidad && !v.tipoEstructura && !v.hayTropa) {
        return true;
    }
    return Coincide(mundo, v, entes, numero);
}

}  // namespace

CVigilanciaOrdenes::TVigilancia& CVigilanciaOrdenes::Anyadir(int32_t codigo, int32_t handle,
                                                             const char* tropa) {
    TVigilancia& v = vigilancias.emplace_back();
    v.codigo = codigo;
    v.handle = handle;
    v.hayTropa = tropa != nullptr;
    v.tropa = tropa ? tropa : "";
    return v;
}

void CVigilanciaOrdenes::VigilarTipoUnidad(int32_t codigo, int32_t handle, const char* tropa,
                                           const TDefUnidad* tipo) {
    Anyadir(codigo, handle, tropa).tipoUnidad = tipo;
}

void CVigilanciaOrdenes::VigilarTipoEstructura(int32_t codigo, int32_t handle, const char* tropa,
                                               const TDefEstructura* tipo) {
    Anyadir(codigo, handle, tropa).tipoEstructura = tipo;
}

void CVigilanciaOrdenes::VigilarHabilidad(int32_t codigo, int32_t handle, const char* tropa,
                                          const TDefHabilidad* habilidad) {
    Anyadir(codigo, handle, tropa).habilidad = habilidad;
}

void CVigilanciaOrdenes::QuitarVigilancias(int32_t handle) {
    std::erase_if(vigilancias, [handle](const TVigilancia& v) { return v.handle == handle; });
}

void CVigilanciaOrdenes::NotificarOrden(CMundo* mundo, int32_t codigo, const TEnteVigilado* entes,
                                        int32_t numero, const char* nombre) {
    NotificarOrden(mundo, DarEntornoScript(mundo), codigo, entes, numero, nombre);
}

void CVigilanciaOrdenes::NotificarOrden(CMundo* mundo, CEntornoScript* entorno, int32_t codigo,
                                        const TEnteVigilado* entes, int32_t numero,
                                        const char* nombre) {
    std::vector<TVigilancia> quedan;
    for (TVigilancia& v : vigilancias) {
        if (v.codigo != codigo || !Dispara(mundo, v, entes, numero, nombre)) {
            quedan.push_back(std::move(v));
        } else if (CHandleBool* handle = BuscarHandleBool(entorno, v.handle)) {
            handle->PonerValor(true);
        }
    }
    vigilancias.swap(quedan);
}
