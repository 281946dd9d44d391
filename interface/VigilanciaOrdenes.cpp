/*
 * Keeps the script's watches and matches each game event against them. A registration appends a
 * watch; NotificarOrden tests those with the event's code, sets the script handle of each one that
 * fires and rebuilds the list from the rest. Watches hold a handle number and entities come as
 * ids, so both are looked up at the moment of use. Saving and loading share one routine per watch,
 * whose order of calls is the saved layout.
 */
#include "interface/VigilanciaOrdenes.h"

#include <algorithm>

#include "base/Archivo.h"
#include "base/GestorMemoria.h"
#include "base/Texto.h"
#include "defs/DefHabilidad.h"
#include "interface/HandleBoolScript.h"
#include "script/EntornoScriptJuego.h"
#include "script/Handle.h"
#include "structures/Estructura.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/ContextoSerializacion.h"
#include "world/IInterfazJuego.h"
#include "world/IModoJuego.h"
#include "world/Mundo.h"

namespace {

// The kinds an event entry can state. They are a separate numbering from the TIPO_ values of the
// entities themselves.
enum : int32_t { ENTE_SOLDADO = 0, ENTE_TROPA = 1, ENTE_ESTRUCTURA = 2 };

CEnte* BuscarEnte(CMundo* mundo, const TEnteVigilado& ente) {
    return mundo ? mundo->DarTablaEntes().BuscarHandle(ente.id) : nullptr;
}

// The unit type of a troop or soldier entry; null for another kind or a gone entity.
const TDefUnidad* TipoUnidadDe(CMundo* mundo, const TEnteVigilado& ente) {
    CEnte* encontrado = BuscarEnte(mundo, ente);
    // The stated kind and the real type of the entity found must both agree before the cast,
    // because static_cast checks nothing.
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
    // The entry's kind is not looked at, so a soldier or structure bearing the name matches as
    // well as a troop.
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
bool Coincide(CMundo* mundo, const TVigilancia& v, const TEnteVigilado* entes,
              int32_t numero) {
    // The null test on the filter is essential: TipoUnidadDe gives null for entities of another
    // kind, and a null filter would equal it. As the filters are alternatives, a watch for a unit
    // type and a troop name also fires for a troop of another type that bears the name.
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

bool Dispara(CMundo* mundo, const TVigilancia& v, const TEnteVigilado* entes,
             int32_t numero, const char* nombre) {
    // An ability decides alone: the entities and any troop name stored with the watch are ignored,
    // and an event without a name never fires it.
    if (v.habilidad) {
        return nombre && v.habilidad->nombre &&
               CompararSinMayusculas(nombre, v.habilidad->nombre) == 0;
    }
    // With no filter at all, the event code alone is enough.
    if (!v.tipoUnidad && !v.tipoEstructura && !v.hayTropa) {
        return true;
    }
    return Coincide(mundo, v, entes, numero);
}

// The fewest bytes a saved watch takes: handle, code and reserved word.
constexpr int64_t kBytesMinimosVigilancia = 12;

// A definition reference through a saver that takes it as changeable.
template <class T, class FSaver>
void PasarDefinicion(CArchivo* archivo, CContextoSerializacion* contexto, int* resultado,
                     const T** definicion, FSaver saver) {
    // The saver works on a local copy of the pointer, which is then written back, so the watch can
    // keep its definitions const.
    T* propia = const_cast<T*>(*definicion);
    saver(archivo, contexto, resultado, &propia);
    *definicion = propia;
}

// The troop name as a heap text: presence, length and characters.
void PasarNombreTropa(CArchivo* archivo, CContextoSerializacion* contexto, int* resultado,
                      TVigilancia* v) {
    // When writing, this points into the watch's own string; null stands for no name, which is
    // different from an empty one.
    char* texto = archivo->Escribiendo() && v->hayTropa ? v->tropa.data() : nullptr;
    SerializarTexto(archivo, contexto, resultado, &texto);
    // Leaving here keeps the string's own buffer from reaching Liberar below, which is meant for
    // the text allocated by a read.
    if (archivo->Escribiendo()) {
        return;
    }
    // The text is copied before it is freed, and a failed read leaves the watch without a name.
    v->hayTropa = *resultado == 0 && texto != nullptr;
    v->tropa = v->hayTropa ? texto : "";
    Liberar(texto);
}

CEntornoScript* EntornoDe(CContextoSerializacion* contexto) {
    if (contexto->TieneEntornoScript()) {
        return contexto->DarEntornoScript();
    }
    return DarEntornoScript(contexto->DarMundo());
}

IInterfazJuego* InterfazDe(CMundo* mundo) {
    IModoJuego* modo = mundo ? mundo->DarModoJuego() : nullptr;
    return modo ? modo->DarInterfaz() : nullptr;
}

}  // namespace

int TVigilancia::Serializar(CArchivo* archivo, CContextoSerializacion* contexto,
                            CEntornoScript* entorno) {
    // These three integers come first in the saved layout and fail at once; the later steps report
    // through the shared result instead.
    if (!archivo || !contexto || archivo->SerializarEntero32(&handle) != 0 ||
        archivo->SerializarEntero32(&codigo) != 0 ||
        archivo->SerializarEntero32(&reservado) != 0) {
        return 1;
    }
    int resultado = 0;
    PasarDefinicion(archivo, contexto, &resultado, &tipoUnidad, SerializarRefDefUnidad);
    PasarDefinicion(archivo, contexto, &resultado, &tipoEstructura, SerializarRefDefEstructura);
    PasarDefinicion(archivo, contexto, &resultado, &habilidad, SerializarRefHabilidad);
    PasarNombreTropa(archivo, contexto, &resultado, this);
    // Checked on loading alone, after the whole watch has been read. When the list is saved,
    // watches with dead handles have already been dropped.
    if (resultado == 0 && !archivo->Escribiendo() && entorno && !BuscarHandleBool(entorno, handle)) {
        resultado = 1;
    }
    return resultado;
}

int32_t CVigilanciaOrdenes::Init(IInterfazJuego* nuevo) {
    vigilancias.clear();
    propietario = nuevo;
    inicializada = true;
    return 0;
}

void CVigilanciaOrdenes::End() {
    vigilancias.clear();
    inicializada = false;
}

// Returns a reference into the vector, good only until the list next changes, so callers set their
// one filter on it at once. The other definitions stay null. A registration with neither a type
// nor a troop name therefore fires on its code alone.
TVigilancia& CVigilanciaOrdenes::Nueva(int32_t codigo, int32_t handle, const char* tropa,
                                       int32_t reservado) {
    TVigilancia& v = vigilancias.emplace_back();
    v.codigo = codigo;
    v.handle = handle;
    v.reservado = reservado;
    v.hayTropa = tropa != nullptr;
    v.tropa = tropa ? tropa : "";
    return v;
}

void CVigilanciaOrdenes::Anyadir(int32_t codigo, int32_t handle, const char* tropa,
                                 const TDefUnidad* tipo, int32_t reservado) {
    Nueva(codigo, handle, tropa, reservado).tipoUnidad = tipo;
}

void CVigilanciaOrdenes::AnyadirEstructura(int32_t codigo, int32_t handle, const char* tropa,
                                           const TDefEstructura* tipo, int32_t reservado) {
    Nueva(codigo, handle, tropa, reservado).tipoEstructura = tipo;
}

void CVigilanciaOrdenes::AnyadirHabilidad(int32_t codigo, int32_t handle, const char* tropa,
                                          const TDefHabilidad* habilidad, int32_t reservado) {
    // The troop name is kept and saved, but it filters only when the ability is null.
    Nueva(codigo, handle, tropa, reservado).habilidad = habilidad;
}

void CVigilanciaOrdenes::QuitarHandle(int32_t handle) {
    // Removes every watch of the handle, whatever its code.
    std::erase_if(vigilancias, [handle](const TVigilancia& v) { return v.handle == handle; });
}

void CVigilanciaOrdenes::VigilarTipoUnidad(int32_t codigo, int32_t handle, const char* tropa,
                                           const TDefUnidad* tipo) {
    // The registrations made through the base interface leave the reserved word at 0.
    Anyadir(codigo, handle, tropa, tipo);
}

void CVigilanciaOrdenes::VigilarTipoEstructura(int32_t codigo, int32_t handle, const char* tropa,
                                               const TDefEstructura* tipo) {
    AnyadirEstructura(codigo, handle, tropa, tipo);
}

void CVigilanciaOrdenes::VigilarHabilidad(int32_t codigo, int32_t handle, const char* tropa,
                                          const TDefHabilidad* habilidad) {
    AnyadirHabilidad(codigo, handle, tropa, habilidad);
}

void CVigilanciaOrdenes::QuitarVigilancias(int32_t handle) { QuitarHandle(handle); }

int CVigilanciaOrdenes::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    CEntornoScript* entorno = EntornoDe(contexto);
    if (!archivo->Escribiendo()) {
        return Cargar(archivo, contexto, entorno);
    }
    // Dead handles must go before the count is taken, so that it agrees with the watches written
    // and a load does not refuse the list over one of them. This changes the live list too.
    // Without an environment nothing can be checked and every watch is kept.
    if (entorno) {
        std::erase_if(vigilancias, [entorno](const TVigilancia& v) {
            return BuscarHandleBool(entorno, v.handle) == nullptr;
        });
    }
    int32_t cuenta = static_cast<int32_t>(vigilancias.size());
    if (archivo->SerializarEntero32(&cuenta) != 0) {
        return 1;
    }
    for (TVigilancia& v : vigilancias) {
        if (const int resultado = v.Serializar(archivo, contexto, entorno); resultado != 0) {
            return resultado;
        }
    }
    return 0;
}

int CVigilanciaOrdenes::Cargar(CArchivo* archivo, CContextoSerializacion* contexto,
                               CEntornoScript* entorno) {
    vigilancias.clear();
    int32_t cuenta = 0;
    // The count is bounded by the bytes left before any memory is sized by it: with 120 bytes
    // remaining, 10 watches are accepted and 11 refused.
    if (archivo->SerializarEntero32(&cuenta) != 0 || cuenta < 0 ||
        cuenta > archivo->DarBytesRestantes() / kBytesMinimosVigilancia) {
        return 1;
    }
    // Watches are read into a separate list, so a failure halfway leaves the member list empty
    // rather than partly filled.
    std::vector<TVigilancia> leidas(static_cast<size_t>(cuenta));
    for (TVigilancia& v : leidas) {
        if (const int resultado = v.Serializar(archivo, contexto, entorno); resultado != 0) {
            return resultado;
        }
    }
    vigilancias.swap(leidas);
    inicializada = true;
    // The owner is not in the archive; it is taken from the world's game mode, and is null when
    // there is none.
    propietario = InterfazDe(contexto->DarMundo());
    return 0;
}

void CVigilanciaOrdenes::NotificarOrden(CMundo* mundo, int32_t codigo, const TEnteVigilado* entes,
                                        int32_t numero, const char* nombre) {
    // The environment is looked up from the world on each event, not stored in the list.
    NotificarOrden(mundo, DarEntornoScript(mundo), codigo, entes, numero, nombre);
}

void CVigilanciaOrdenes::NotificarOrden(CMundo* mundo, CEntornoScript* entorno, int32_t codigo,
                                        const TEnteVigilado* entes, int32_t numero,
                                        const char* nombre) {
    // Watches that stay are moved here in their old order, and the member list is replaced once
    // the loop is over.
    std::vector<TVigilancia> quedan;
    for (TVigilancia& v : vigilancias) {
        // A watch that fires is simply not kept, even when its handle is gone and nothing can be
        // set.
        if (v.codigo != codigo || !Dispara(mundo, v, entes, numero, nombre)) {
            quedan.push_back(std::move(v));
        } else if (CHandleBool* handle = BuscarHandleBool(entorno, v.handle)) {
            // Other watches on the same handle stay: with codes 1 and 2 registered for handle 7,
            // event 1 sets it and removes only the first.
            handle->PonerValor(true);
        }
    }
    vigilancias.swap(quedan);
}
