/*
 * Recruits the guards of an escorted troop, keeps a record for each and listens to the troops
 * until the group ends. Init ties the group to a world and a live troop, Reclutar fills the
 * records through the brain's troop manager, and Refrescar drops lost guards and reports losses
 * through cambiado. Troops are held by id and looked up in the world at each use, so a dead one
 * shows as null rather than as a stale pointer. Removing a guard also frees its place in the
 * placement. Saving keeps ids only, so a load has to hook the group to its troops again.
 */
#include "ai/groups/GrupoEscolta.h"

#include <utility>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/groups/ColocacionEscolta.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/GestorTropasIA.h"
#include "base/Archivo.h"
#include "troops/CerebroTropa.h"
#include "troops/Tropa.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

namespace {

// Indexed by kind; only the pikemen-and-archers kind recruits anybody.
constexpr TComposicionEscolta kComposiciones[kTipoEscoltaMaximo + 1] = {
    {}, {kTipoEscoltaPiquerosYArqueros, 4, 12, 4, 12, 0}, {}, {}, {}, {}, {}, {},
};
// The troop-type classes each role recruits from.
constexpr const char* kClaseRol[2] = {"ARQUEROS", "PIQUEROS"};
// The records grow by this many at a time.
constexpr size_t kPasoGuardias = 32;
// Saved bytes of a record, and of a recruited count.
constexpr int64_t kBytesGuardia = 62;
constexpr int64_t kBytesCuenta = 4;

// Like the other Pasar helpers, it does nothing once the result is non-zero, so calls can follow
// one another unchecked and the first error is the one reported.
void Paso(CArchivo* archivo, int* resultado) {
    if (*resultado == 0) {
        *resultado = SaltarBloqueArchivo(archivo);
    }
}

void PasarBool(CArchivo* archivo, int* resultado, bool* valor) {
    if (*resultado == 0) {
        *resultado = archivo->SerializarBool(valor);
    }
}

void PasarFinitos(CArchivo* archivo, int* resultado, float* valores, int n) {
    for (int i = 0; i < n && *resultado == 0; i++) {
        *resultado = SerializarFinito(archivo, &valores[i]);
    }
}

// A count: written as it stands, or read and checked against the bytes left.
void PasarCuenta(CArchivo* archivo, int* resultado, int32_t* cuenta, int64_t bytesPorElemento) {
    SerializarSiOk32(archivo, nullptr, resultado, cuenta);
    if (*resultado == 0 && !archivo->Escribiendo() &&
        !CuentaLegible(archivo, *cuenta, bytesPorElemento)) {
        *resultado = 1;
    }
}

// The order of the calls is the save format. The fields make up the 62 bytes of kBytesGuardia: six
// integers (24), two flags (2), two countdowns (8) and seven floats (28). A field added here must
// be added to that constant too, or the check of the count before loading is too lax.
void PasarGuardia(CArchivo* archivo, int* resultado, TGuardiaEscolta* guardia) {
    Paso(archivo, resultado);
    for (int32_t* campo : {&guardia->idTropa, &guardia->rol, &guardia->lado, &guardia->anillo,
                           &guardia->reservado[0], &guardia->reservado[1]}) {
        SerializarSiOk32(archivo, nullptr, resultado, campo);
    }
    PasarBool(archivo, resultado, &guardia->colocado);
    PasarBool(archivo, resultado, &guardia->segundo);
    SerializarSiOk32(archivo, nullptr, resultado, &guardia->cuentaCombate);
    SerializarSiOk32(archivo, nullptr, resultado, &guardia->cuentaReintento);
    PasarFinitos(archivo, resultado, &guardia->velocidadBase, 1);
    PasarFinitos(archivo, resultado, &guardia->velocidadActual, 1);
    PasarFinitos(archivo, resultado, guardia->destino, 2);
    PasarFinitos(archivo, resultado, guardia->posicionGuardada, 2);
    PasarFinitos(archivo, resultado, &guardia->rumboGuardado, 1);
    Paso(archivo, resultado);
}

void SoltarActitudes(CTropa* tropa) {
    CCerebroTropa* cerebro = tropa->DarCerebro();
    if (cerebro) {
        cerebro->PonerActitudDefensiva(false);
        cerebro->PonerActitudOfensiva(false);
    }
}

}  // namespace

const TComposicionEscolta* DarComposicionEscolta(int32_t tipo) {
    return tipo >= 0 && tipo <= kTipoEscoltaMaximo ? &kComposiciones[tipo] : nullptr;
}

// The context's own world comes first, then that of its AI brain; null when it has neither.
CMundo* MundoDeContexto(CContextoSerializacion* contexto) {
    if (!contexto) {
        return nullptr;
    }
    if (contexto->DarMundo()) {
        return contexto->DarMundo();
    }
    return contexto->DarCerebroIA() ? contexto->DarCerebroIA()->DarMundo() : nullptr;
}

// End must run before Reiniciar, because it needs the old world and ids to unhook the troops. When
// the kind is too high or the troop is not alive, the group is left reset and inactive, and 1 is
// returned.
int CGrupoEscolta::Init(CMundo* nuevoMundo, int32_t nuevoTipo, int32_t idTropa,
                        CColocacionEscolta* nuevaColocacion) {
    End();
    Reiniciar();
    CTropa* escoltado = nuevoTipo <= kTipoEscoltaMaximo && idTropa >= 0
                            ? BuscarTropaViva(nuevoMundo, idTropa)
                            : nullptr;
    if (!escoltado) {
        return 1;
    }
    tipo = nuevoTipo;
    mundo = nuevoMundo;
    idEscoltado = idTropa;
    conEscoltado = true;
    colocacion = nuevaColocacion;
    guardias.reserve(kPasoGuardias);
    if (CCerebroTropa* cerebro = escoltado->DarCerebro()) {
        (void)cerebro->Detener();
        cerebro->PonerArranqueRuta(true, false);
    }
    SoltarActitudes(escoltado);
    // Set last: the other methods and End do their work only for a group that was fully set up.
    activo = true;
    return 0;
}

// Forgets the troops without unhooking them, so on an active group End has to come first.
void CGrupoEscolta::Reiniciar() {
    tipo = 8;
    idEscoltado = -1;
    conEscoltado = false;
    mundo = nullptr;
    colocacion = nullptr;
    numGuardias = 0;
    guardias.clear();
    reclutados[0] = 0;
    reclutados[1] = 0;
    cambiado = false;
}

// The records and the world stay readable afterwards, as only Reiniciar clears them. A second call
// does nothing.
void CGrupoEscolta::End() {
    if (!activo) {
        return;
    }
    // The troops must not call a group that is gone.
    for (const TGuardiaEscolta& guardia : guardias) {
        DejarDeEscuchar(guardia.idTropa);
    }
    DejarDeEscuchar(idEscoltado);
    activo = false;
}

// Clears the listener only if it is still this group; a troop that something else has since taken
// over keeps its new listener.
void CGrupoEscolta::DejarDeEscuchar(int32_t idTropa) {
    CTropa* tropa = BuscarTropaViva(mundo, idTropa);
    if (tropa && tropa->DarReceptor() == this) {
        tropa->PonerReceptor(nullptr);
    }
}

// A troop without a brain is not hooked. Attitudes are dropped for fresh recruits only; derived
// and reloaded troops keep theirs.
void CGrupoEscolta::Escuchar(CTropa* tropa, bool soltarActitudes) {
    if (!tropa->DarCerebro()) {
        return;
    }
    tropa->PonerReceptor(this);
    if (soltarActitudes) {
        SoltarActitudes(tropa);
    }
}

// Archers are sought first, then pikemen, four troops each for the one kind with a composition.
// Finding fewer, or none, still gives 0, so callers must look at the guard count to learn how many
// came.
int CGrupoEscolta::Reclutar(CCerebroIA* cerebro) {
    const TComposicionEscolta* composicion = DarComposicionEscolta(tipo);
    CTropa* escoltado = DarEscoltado();
    if (!activo || !cerebro || !cerebro->DarGestorTropas() || !composicion || !escoltado) {
        return 1;
    }
    // Hooked before the search and again after it, since ReclutarRol may hand this troop back to
    // the manager.
    escoltado->PonerReceptor(this);
    numGuardias = 0;
    int resultado = 0;
    if (composicion->arqueros != 0) {
        resultado = ReclutarRol(cerebro, ROL_ESCOLTA_ARQUEROS, composicion->arqueros,
                                composicion->soldadosArquero);
    }
    if (resultado == 0 && composicion->piqueros != 0) {
        resultado = ReclutarRol(cerebro, ROL_ESCOLTA_PIQUEROS, composicion->piqueros,
                                composicion->soldadosPiquero);
    }
    // Handing the escorted troop back made the manager its listener again.
    escoltado->PonerReceptor(this);
    return resultado;
}

// Here n counts attempts, not successes: a search that yields nothing, or a dead troop, uses one
// up. With n at 4 and two troops to be had, two guards join and two empty attempts end the loop.
// The escorted troop must be alive on entry, as its position is read unchecked; Reclutar sees to
// that.
int CGrupoEscolta::ReclutarRol(CCerebroIA* cerebro, int32_t rol, int32_t n, int32_t soldados) {
    CGestorTropasIA* gestor = cerebro->DarGestorTropas();
    reclutados[rol] = 0;
    std::vector<int32_t> devueltas;
    const TVector2D punto = DarEscoltado()->DarPosicion2D();
    while (n > 0) {
        int32_t estado = 0;
        const int32_t id =
            gestor->BuscarTropaDisponiblePorUnidades(kClaseRol[rol], soldados, &punto, &estado);
        // Being offered the escorted troop does not use up an attempt, so it costs the group no
        // guard.
        if (id == idEscoltado) {
            // The manager let it go on offering it: it goes back free below.
            devueltas.push_back(id);
            continue;
        }
        CTropa* tropa = id >= 0 ? BuscarTropaViva(mundo, id) : nullptr;
        if (tropa) {
            AnyadirGuardia(id, rol);
            reclutados[rol]++;
            Escuchar(tropa, true);
        }
        n--;
    }
    // Done after the loop because a troop handed back earlier could be offered again, and that
    // case does not count n down.
    for (const int32_t id : devueltas) {
        gestor->AsignarTropa(id, nullptr, false);
    }
    return 0;
}

// Room grows 32 records at a time, so the 33rd guard moves the whole vector and pointers got from
// DarGuardia or BuscarGuardia no longer hold.
void CGrupoEscolta::AnyadirGuardia(int32_t idTropa, int32_t rol) {
    if (guardias.size() == guardias.capacity()) {
        guardias.reserve(guardias.size() + kPasoGuardias);
    }
    TGuardiaEscolta guardia;
    guardia.idTropa = idTropa;
    guardia.rol = rol;
    guardias.push_back(guardia);
    numGuardias++;
}

void CGrupoEscolta::QuitarGuardia(int32_t indice) {
    const auto i = static_cast<size_t>(indice);
    // The place must be freed first, while the record still holds the id of the guard that leaves.
    if (colocacion) {
        colocacion->VaciarPuesto(guardias[i].idTropa);
    }
    // The last record fills the gap: removing index 1 of five puts guard 4 at index 1. Indices and
    // pointers kept from before may then mean another guard. numGuardias has to follow the
    // vector's size.
    guardias[i] = guardias.back();
    guardias.pop_back();
    numGuardias--;
    cambiado = true;
}

void CGrupoEscolta::Refrescar() {
    if (!activo) {
        return;
    }
    // Cleared at the start, so afterwards the flag tells of losses found in this refresh alone.
    cambiado = false;
    for (int32_t i = 0; i < numGuardias;) {
        if (DarTropa(guardias[static_cast<size_t>(i)])) {
            i++;
            continue;
        }
        QuitarGuardia(i);
        // The record moved in is looked at on the next refresh.
        i++;
    }
    // Holds at each later refresh too, so once the escorted troop is lost an active group keeps
    // reporting a change.
    if (!DarEscoltado()) {
        conEscoltado = false;
        cambiado = true;
    }
    // A fighting guard has its countdown refilled; afterwards it loses one per refresh down to
    // zero. The guard thus counts as in combat for a while after the fight, which bridges short
    // pauses.
    for (TGuardiaEscolta& guardia : guardias) {
        CTropa* tropa = DarTropa(guardia);
        if (tropa && EstaTropaCombatiendo(tropa)) {
            guardia.cuentaCombate = kCuentaCombateGuardia;
        } else if (guardia.cuentaCombate > 0) {
            guardia.cuentaCombate--;
        }
    }
}

// Makes HayGuardiaSinColocar true again for any active group that has guards.
void CGrupoEscolta::LimpiarColocados() {
    if (!activo) {
        return;
    }
    for (TGuardiaEscolta& guardia : guardias) {
        guardia.colocado = false;
    }
}

// Stores where each live guard stands and faces; the second slot takes z, the other ground axis. A
// guard no longer alive keeps its earlier values, but the placed flag is cleared for both.
void CGrupoEscolta::GuardarPosiciones() {
    if (!activo) {
        return;
    }
    for (TGuardiaEscolta& guardia : guardias) {
        if (const CTropa* tropa = DarTropa(guardia)) {
            const TVector2D posicion = tropa->DarPosicion2D();
            guardia.posicionGuardada[0] = posicion.x;
            guardia.posicionGuardada[1] = posicion.z;
            guardia.rumboGuardado = tropa->DarAngulo();
        }
        guardia.colocado = false;
    }
}

void CGrupoEscolta::TropasDerivadas(int32_t /*idTropa*/, int32_t /*numero*/,
                                    const int32_t* /*tropas*/) {}

// The new troop is listened to but does not take over the old id in any record. If the escorted
// troop was the one replaced, DarEscoltado gives null from now on and the next refresh reports the
// change.
void CGrupoEscolta::TropaDerivada(int32_t idTropa, int32_t idNueva) {
    CTropa* nueva = BuscarTropaViva(mundo, idNueva);
    if (nueva && nueva->DarComportamiento()) {
        Escuchar(nueva, false);
    }
    if (idTropa == idEscoltado) {
        conEscoltado = false;
    }
}

// Needs both the flag and a live troop: the flag stays down after a replacement even if the old id
// could still be found.
CTropa* CGrupoEscolta::DarEscoltado() const {
    return conEscoltado ? BuscarTropaViva(mundo, idEscoltado) : nullptr;
}

// The pointer holds only until a guard is added or removed.
TGuardiaEscolta* CGrupoEscolta::DarGuardia(int32_t indice) {
    return indice >= 0 && indice < numGuardias ? &guardias[static_cast<size_t>(indice)] : nullptr;
}

const TGuardiaEscolta* CGrupoEscolta::DarGuardia(int32_t indice) const {
    return indice >= 0 && indice < numGuardias ? &guardias[static_cast<size_t>(indice)] : nullptr;
}

TGuardiaEscolta* CGrupoEscolta::BuscarGuardia(int32_t idTropa) {
    for (TGuardiaEscolta& guardia : guardias) {
        if (guardia.idTropa == idTropa) {
            return &guardia;
        }
    }
    return nullptr;
}

CTropa* CGrupoEscolta::DarTropa(const TGuardiaEscolta& guardia) const {
    return BuscarTropaViva(mundo, guardia.idTropa);
}

// Tells how many were recruited, not how many are left: with four recruited and one lost it still
// gives 4. The role is checked because it serves as an array index.
int32_t CGrupoEscolta::DarReclutados(int32_t rol) const {
    return rol == ROL_ESCOLTA_ARQUEROS || rol == ROL_ESCOLTA_PIQUEROS ? reclutados[rol] : 0;
}

bool CGrupoEscolta::HayGuardiaSinColocar() const {
    if (!activo) {
        return false;
    }
    for (const TGuardiaEscolta& guardia : guardias) {
        if (!guardia.colocado) {
            return true;
        }
    }
    return false;
}

int CGrupoEscolta::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    const bool cargando = !archivo->Escribiendo();
    // Old troops are unhooked while the old world is still known; the new world is set before the
    // references below are resolved in it.
    if (cargando) {
        End();
        Reiniciar();
        mundo = MundoDeContexto(contexto);
    }
    int resultado = SaltarBloqueArchivo(archivo);
    SerializarSiOk32(archivo, contexto, &resultado, &tipo);
    SerializarSiOk32(archivo, contexto, &resultado, &idEscoltado);
    CTropa* escoltado = DarEscoltado();
    SerializarRefTropa(archivo, contexto, &resultado, &escoltado, mundo);
    // On saving this also lowers the flag if the escorted troop has died since the last refresh.
    conEscoltado = escoltado != nullptr;
    if (resultado == 0) {
        resultado = SerializarGuardias(archivo);
    }
    // The number of roles is saved ahead of the two recruit counts, and a load that finds anything
    // but 2 fails.
    int32_t cuentas = 2;
    PasarCuenta(archivo, &resultado, &cuentas, kBytesCuenta);
    if (resultado == 0 && cuentas != 2) {
        resultado = 1;
    }
    SerializarSiOk32(archivo, contexto, &resultado, &reclutados[0]);
    SerializarSiOk32(archivo, contexto, &resultado, &reclutados[1]);
    PasarBool(archivo, &resultado, &cambiado);
    Paso(archivo, &resultado);
    // A failed load leaves the group inactive and with no troop hooked, though some fields may
    // already be filled.
    if (resultado == 0 && cargando) {
        // The troops' listener pointers are not saved: the group takes them again.
        activo = true;
        for (const TGuardiaEscolta& guardia : guardias) {
            if (CTropa* tropa = DarTropa(guardia)) {
                Escuchar(tropa, false);
            }
        }
        // Hooked directly rather than through Escuchar, so that, as in Reclutar, the lack of a
        // brain does not matter.
        if (escoltado) {
            escoltado->PonerReceptor(this);
        }
    }
    return resultado;
}

// The number of guards is stored twice, as the counter and as the vector's size, and a load is
// refused unless they agree. Each is checked against the bytes left before any record is made:
// eight guards need 496.
int CGrupoEscolta::SerializarGuardias(CArchivo* archivo) {
    int resultado = 0;
    PasarCuenta(archivo, &resultado, &numGuardias, kBytesGuardia);
    int32_t elementos = static_cast<int32_t>(guardias.size());
    PasarCuenta(archivo, &resultado, &elementos, kBytesGuardia);
    if (resultado == 0 && !archivo->Escribiendo()) {
        if (elementos != numGuardias) {
            return 1;
        }
        guardias.reserve(kPasoGuardias);
        // Makes default records for the loop below to fill; on saving, the same loop writes the
        // ones already there.
        guardias.resize(static_cast<size_t>(elementos));
    }
    for (TGuardiaEscolta& guardia : guardias) {
        PasarGuardia(archivo, &resultado, &guardia);
    }
    return resultado;
}
