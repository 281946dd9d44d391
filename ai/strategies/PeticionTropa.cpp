/*
 * Keeps the training requests of a computer player: fills their pending lists, saves and loads
 * them, and sums the power still on its way. CrearPeticionTropa numbers a request and callers then
 * fill it by unit, count or power. The production step takes an entry out with QuitarUnidad once
 * it has made an order for it. Orders carry the request's number and not a pointer, so they look
 * the request up each time and must cope with finding none. The power sums read the pending
 * entries together with the manager's three order lists.
 */
#include "ai/strategies/PeticionTropa.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <memory>

#include "ai/objectives/Objetivo.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/GestorTropasIA.h"
#include "ai/strategies/ProduccionTropas.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "defs/TiposTropa.h"
#include "troops/Civilizacion.h"
#include "world/Ente.h"
#include "world/Mundo.h"

namespace {

// A stored text is its length byte and at least its terminator.
constexpr int64_t kBytesMinimosTexto = 2;

// A unit of the group the civilization may train now, drawn with the game's generator; null
// when there is none.
TDefUnidad* ElegirEntrenable(CGrupoTipoTropa* grupo, const CCivilizacion* civilizacion) {
    // HayUnidadEntrenable is asked first, so a group with nothing to train costs no draw of the
    // game's generator.
    if (!grupo || !civilizacion || !grupo->HayUnidadEntrenable(civilizacion)) {
        return nullptr;
    }
    TUnidadTipoTropa* entrada = grupo->ElegirUnidadEntrenable(civilizacion);
    return entrada ? entrada->unidad : nullptr;
}

// A count, then each entry's unit type name. Loading finds each unit by its name.
int SerializarEntradas(CArchivo* archivo, std::vector<TDefUnidad*>* entradas) {
    // Writing sends this size out; loading overwrites it with the stored count.
    int32_t cuenta = int32_t(entradas->size());
    if (archivo->SerializarEntero32(&cuenta) != 0) {
        return 1;
    }
    if (archivo->Escribiendo()) {
        for (const TDefUnidad* unidad : *entradas) {
            if (archivo->EscribirTexto(unidad->tipo) != 0) {
                return 1;
            }
        }
        return 0;
    }
    // Checked before the loop trusts it: at two bytes per text, a count of 100 needs at least 200
    // more bytes.
    if (!CuentaLegible(archivo, cuenta, kBytesMinimosTexto)) {
        return 1;
    }
    // The old entries go only once the count is accepted. A failure further down returns 1 with
    // the entries read so far still in the list.
    entradas->clear();
    for (int32_t i = 0; i < cuenta; i++) {
        char tipo[kTamNombreGrupoPeticion] = {};
        if (archivo->SerializarTexto(tipo, sizeof tipo) != 0) {
            return 1;
        }
        TDefUnidad* unidad = BuscarDefUnidad(tipo);
        if (!unidad) {
            return 1;
        }
        entradas->push_back(unidad);
    }
    return 0;
}

}  // namespace

int64_t DarPotenciaUnidad(const TDefUnidad* unidad) {
    // One factor is widened first, so the product is formed in 64 bits. A power of 30 with an
    // increment of 5 gives 150.
    return unidad ? int64_t(unidad->potenciaTropa) * unidad->incrementoEntrenamiento : 0;
}

void TPeticionTropa::Init(CCerebroIA* cerebro, const CObjetivo* objetivo, int32_t idEstructura) {
    pendientes.clear();
    guardadas.clear();
    punto = TVector2D{};
    flags = 0;
    // CrearPeticionTropa assigns the number after Init, because this reset would wipe one set
    // earlier.
    numero = -1;
    nombreGrupo[0] = '\0';
    recursiva = false;
    CMundo* mundo = cerebro ? cerebro->DarMundo() : nullptr;
    const CEnte* ente = mundo ? mundo->DarTablaEntes().BuscarHandle(idEstructura) : nullptr;
    // The handle is kept only when it finds an entity of type TIPO_EA, so the flag set below and a
    // valid id go together.
    this->idEstructura = ente && ente->DarTipo() == TIPO_EA ? idEstructura : -1;
    if (this->idEstructura != -1) {
        flags |= FLAG_PETICION_ESTRUCTURA;
    }
    idObjetivo = objetivo ? objetivo->DarId() : -1;
    activo = true;
}

void TPeticionTropa::IntroducirTropaPorPotencia(TDefUnidad* unidad, int32_t potencia) {
    if (!unidad) {
        return;
    }
    const int64_t porEntrada = DarPotenciaUnidad(unidad);
    // With a power of 250 and 100 per entry, resto runs 250, 150, 50 and then -50, which gives
    // three entries.
    for (int64_t resto = potencia; resto >= 1; resto -= porEntrada) {
        pendientes.push_back(unidad);
        // Without this stop resto would not fall and the loop would keep adding entries.
        if (porEntrada <= 0) {
            return;
        }
    }
}

void TPeticionTropa::IntroducirTropas(TDefUnidad* unidad, int32_t n) {
    if (unidad && n > 0) {
        pendientes.insert(pendientes.end(), size_t(n), unidad);
    }
}

// Reaching the power exactly is not enough here: for 100 with units of 50 the sums are 50, 100 and
// 150, so three entries go in, where IntroducirTropaPorPotencia would add two. When a draw fails,
// the entries already added stay in the list although the answer is false.
bool TPeticionTropa::IntroducirTipoPorPotencia(CGrupoTipoTropa* grupo, int32_t potencia,
                                               const CCivilizacion* civilizacion) {
    int64_t suma = 0;
    do {
        TDefUnidad* unidad = ElegirEntrenable(grupo, civilizacion);
        if (!unidad) {
            return false;
        }
        pendientes.push_back(unidad);
        const int64_t porEntrada = DarPotenciaUnidad(unidad);
        if (porEntrada <= 0) {
            return true;
        }
        suma += porEntrada;
    } while (suma <= potencia);
    return true;
}

bool TPeticionTropa::IntroducirTipos(CGrupoTipoTropa* grupo, int32_t n,
                                     const CCivilizacion* civilizacion) {
    // The count is tested after the draw, so n of 0 or below still adds one entry when a unit can
    // be drawn. IntroducirTropas adds none in that case.
    int32_t anyadidas = 0;
    do {
        TDefUnidad* unidad = ElegirEntrenable(grupo, civilizacion);
        if (!unidad) {
            return false;
        }
        pendientes.push_back(unidad);
        anyadidas++;
    } while (anyadidas < n);
    return true;
}

void TPeticionTropa::QuitarUnidad(const TDefUnidad* unidad) {
    // Compared by pointer, and a single entry goes: a unit listed three times stays listed twice.
    const auto entrada = std::find(pendientes.begin(), pendientes.end(), unidad);
    if (entrada != pendientes.end()) {
        pendientes.erase(entrada);
    }
    // Guardadas is copied and not moved, so the same list can refill the request again and again.
    if (recursiva && pendientes.empty()) {
        pendientes = guardadas;
    }
}

// Call it after filling the request, since the copy is taken now. With A, A and B pending, those
// three come back each time the list runs empty.
void TPeticionTropa::PonerRecursiva(bool valor) {
    guardadas.clear();
    recursiva = valor;
    if (valor) {
        guardadas = pendientes;
    }
}

// The stored name is emptied before the new one is measured, so nombre must not point into
// nombreGrupo itself.
void TPeticionTropa::PonerNombreGrupo(const char* nombre) {
    nombreGrupo[0] = '\0';
    flags &= ~FLAG_PETICION_GRUPO;
    if (nombre) {
        const size_t longitud = std::min(std::strlen(nombre), size_t(kLongitudMaximaTexto));
        std::memcpy(nombreGrupo, nombre, longitud);
        nombreGrupo[longitud] = '\0';
        flags |= FLAG_PETICION_GRUPO;
    }
}

int TPeticionTropa::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    // One sequence serves both directions, so the order of these steps is the record's layout and
    // has to stay the same for saving and loading. After the first failure the remaining steps are
    // skipped.
    int resultado = SaltarBloqueArchivo(archivo);
    SerializarSiOk32(archivo, contexto, &resultado, &idObjetivo);
    SerializarSiOk32(archivo, contexto, &resultado, &idEstructura);
    if (resultado == 0) resultado = SerializarPunto(archivo, &punto);
    SerializarSiOk32(archivo, contexto, &resultado, &flags);
    SerializarSiOk32(archivo, contexto, &resultado, &numero);
    if (resultado == 0) resultado = archivo->SerializarBool(&recursiva);
    if (resultado == 0) resultado = archivo->SerializarTexto(nombreGrupo, sizeof nombreGrupo);
    if (resultado == 0) resultado = SerializarEntradas(archivo, &pendientes);
    if (resultado == 0) resultado = SerializarEntradas(archivo, &guardadas);
    if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
    // Activo is not part of the record; a request that loaded completely counts as active.
    if (resultado == 0 && !archivo->Escribiendo()) {
        activo = true;
    }
    return resultado;
}

// --- the troop manager's requests ---

namespace {

using TOrdenes = std::vector<std::unique_ptr<TOrdenEntrenamiento>>;

// Whether an entry or an order counts for objective a: for its request's objective when the brain
// still knows it, else for the owner of its structure's registration. An objective a that the
// brain does not know stands for that owner.
bool CuentaPara(const CGestorTropasIA& gestor, int32_t a, int32_t idObjetivoPeticion,
                int32_t idEstructura) {
    const CCerebroIA* cerebro = gestor.DarCerebro();
    // A negative id means no objective and is not looked up.
    const auto conocido = [cerebro](int32_t id) {
        return id >= 0 && cerebro && cerebro->BuscarObjetivo(id);
    };
    const int32_t b = conocido(idObjetivoPeticion) ? idObjetivoPeticion : -1;
    const CObjetivo* duenyo = gestor.DarDuenyoEstructura(idEstructura);
    const int32_t c = duenyo ? duenyo->DarId() : -1;
    // After this swap an entry whose request objective is unknown too matches, as c is compared
    // with itself, even when both are -1. An entry with a known objective 7 matches only if the
    // structure's owner is 7.
    if (!conocido(a)) {
        a = c;
    }
    return b != -1 ? b == a : c == a;
}

// The power and number of the pending entries, then of the orders of the lists, that count for
// the objective and whose unit matches.
template <class FCoincide>
int32_t SumarPendiente(CGestorTropasIA& gestor, std::initializer_list<const TOrdenes*> listas,
                       int32_t idObjetivo, FCoincide coincide, int32_t* cuenta) {
    // Summed in 64 bits and clamped at the end, so many strong units cannot wrap the int32 result.
    int64_t potencia = 0;
    int32_t numero = 0;
    const auto sumar = [&](const TDefUnidad* unidad) {
        if (coincide(unidad)) {
            numero++;
            potencia += DarPotenciaUnidad(unidad);
        }
    };
    for (const std::unique_ptr<TPeticionTropa>& peticion : gestor.DarPeticiones()) {
        if (CuentaPara(gestor, idObjetivo, peticion->idObjetivo, peticion->idEstructura)) {
            std::for_each(peticion->pendientes.begin(), peticion->pendientes.end(), sumar);
        }
    }
    for (const TOrdenes* ordenes : listas) {
        for (const std::unique_ptr<TOrdenEntrenamiento>& orden : *ordenes) {
            const TPeticionTropa* peticion = gestor.BuscarPeticionTropa(orden->peticion);
            // Destino is a structure only when enEstructura is set; otherwise it is an objective's
            // id and must not be looked up as a structure. An order whose request is gone is
            // judged by the structure's owner.
            if (CuentaPara(gestor, idObjetivo, peticion ? peticion->idObjetivo : -1,
                           orden->enEstructura ? orden->destino : -1)) {
                sumar(orden->unidad);
            }
        }
    }
    if (cuenta) {
        *cuenta = numero;
    }
    return int32_t(std::clamp<int64_t>(potencia, std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max()));
}

// Whether one of the group's entries is a unit of that type name.
bool GrupoTieneTipo(const CGrupoTipoTropa& grupo, const TDefUnidad* unidad) {
    // Units are matched by type name, where DarPotenciaPendiente matches the definition's pointer.
    for (const TNodoLista<TUnidadTipoTropa*>* nodo = grupo.unidades.DarCabeza(); nodo;
         nodo = nodo->siguiente) {
        const TDefUnidad* propia = nodo->elemento ? nodo->elemento->unidad : nullptr;
        if (propia && unidad && std::strcmp(propia->tipo, unidad->tipo) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

int32_t CGestorTropasIA::CrearPeticionTropa(int32_t idObjetivo, int32_t idEstructura) {
    const CObjetivo* objetivo =
        idObjetivo >= 0 && cerebro ? cerebro->BuscarObjetivo(idObjetivo) : nullptr;
    auto peticion = std::make_unique<TPeticionTropa>();
    peticion->Init(cerebro, objetivo, idEstructura);
    peticion->numero = siguientePeticion++;
    peticiones.push_back(std::move(peticion));
    return peticiones.back()->numero;
}

// The list holds owning pointers, so the result stays valid while other requests are added and
// until this one is removed.
TPeticionTropa* CGestorTropasIA::BuscarPeticionTropa(int32_t numero) {
    for (const std::unique_ptr<TPeticionTropa>& peticion : peticiones) {
        if (peticion->numero == numero) {
            return peticion.get();
        }
    }
    return nullptr;
}

void CGestorTropasIA::QuitarPeticionTropa(int32_t numero) {
    const auto peticion =
        std::find_if(peticiones.begin(), peticiones.end(),
                     [numero](const auto& candidata) { return candidata->numero == numero; });
    if (peticion != peticiones.end()) {
        // This destroys the request but not the orders made from it; they go on with a number that
        // no longer finds anything.
        peticiones.erase(peticion);
    }
}

int32_t CGestorTropasIA::DarPotenciaPendiente(int32_t* cuenta, int32_t idObjetivo,
                                              const TDefUnidad* unidad) {
    // A null unit matches every entry. The three lists cover orders that are new, under way at a
    // structure, or given to an objective.
    return SumarPendiente(
        *this, {&ordenesNuevas, &ordenesEnCurso, &ordenesObjetivo}, idObjetivo,
        [unidad](const TDefUnidad* entrada) { return !unidad || entrada == unidad; }, cuenta);
}

int32_t CGestorTropasIA::DarPotenciaPendienteGrupo(int32_t* cuenta, int32_t idObjetivo,
                                                   const CGrupoTipoTropa* grupo) {
    // The count is written here as well, so the caller does not read an unset value.
    if (!grupo) {
        if (cuenta) {
            *cuenta = 0;
        }
        return 0;
    }
    return SumarPendiente(
        *this, {&ordenesNuevas, &ordenesEnCurso, &ordenesObjetivo}, idObjetivo,
        [grupo](const TDefUnidad* entrada) { return GrupoTieneTipo(*grupo, entrada); }, cuenta);
}
