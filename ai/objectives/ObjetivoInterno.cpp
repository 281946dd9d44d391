/*
 * Runs a loan of troops that fight at one point for a requesting objective and are then given
 * back. A joining troop leaves an entry in procedencias, made by TropaAnyadida and given its real
 * origin by AnyadirTropaPrestada; DevolverTropas walks those entries to choose who receives the
 * troop. Update drives the tactic and, once its action is over, counts the wait down before the
 * return. Init registers this support with the requester and End removes it, both finding the
 * requester by id and civilization index.
 */
#include "ai/objectives/ObjetivoInterno.h"

#include <algorithm>

#include "ai/groups/ListaRegistros.h"
#include "ai/strategies/ActitudIA.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/GestorTropasIA.h"
#include "ai/strategies/ParejaBandos.h"
#include "base/Archivo.h"
#include "map/IRenderContext.h"
#include "troops/Civilizacion.h"

namespace {

// Seconds to AI steps.
constexpr int32_t kPasosPorSegundo = 15;
// An origin record on disk: origin, troop and the role's presence byte (steps write nothing).
constexpr int64_t kBytesProcedencia = 9;

}  // namespace

int CObjetivoInterno::Init(CCerebroIA* nuevoCerebro, int32_t civilizacion,
                           int32_t nuevoSolicitante, const TVector2D& nuevoPunto, bool esperar) {
    const int resultado = IniciarConTactica(nuevoCerebro, [&](CTacticaAtacarPunto* nueva) {
        return nueva->Init(nuevoPunto, nuevoCerebro);
    });
    // Nothing has been registered with the requester yet, so a failed start leaves it untouched.
    if (resultado != 0) {
        return resultado;
    }
    // The requester's id and the civilization must be stored before DarSolicitante is called
    // below, since it searches by both.
    idSolicitante = nuevoSolicitante;
    punto = nuevoPunto;
    esperarAlAcabar = esperar;
    civilizacionApoyada = civilizacion;
    if (civilizacion != IndicePropio()) {
        PonerCivilizacionServida(civilizacion);
    }
    if (CObjetivo* solicitante = DarSolicitante()) {
        solicitante->AnyadirApoyo(DarId(), IndicePropio());
    }
    const TActitudIA* actitud = nuevoCerebro->DarActitud();
    // The attitude gives seconds: 10 become 150 steps. Without an attitude the wait is 0 and the
    // troops leave as soon as the fight is over.
    esperaInicial = actitud ? actitud->tiempoEsperaApoyoAliado * kPasosPorSegundo : 0;
    espera = esperaInicial;
    // Troops have to be lent after Init, because entries made earlier are dropped here and the
    // return walks only the entries.
    procedencias.clear();
    return 0;
}

int32_t CObjetivoInterno::IndicePropio() const {
    const CCivilizacion* propia = DarCerebro() ? DarCerebro()->DarCivilizacion() : nullptr;
    return propia ? propia->DarIndice() : -1;
}

CObjetivo* CObjetivoInterno::DarSolicitante() const {
    // The search takes the civilization index as well, so the requester may belong to another
    // side; DestinoValido searches by id alone in this brain.
    return DarCerebro() ? DarCerebro()->BuscarObjetivo(idSolicitante, civilizacionApoyada)
                        : nullptr;
}

void CObjetivoInterno::End() {
    if (!EstaActivo()) {
        return;
    }
    // Each troop handed back leaves this objective, which reaches the tactic: it goes first.
    tactica.reset();
    if (!DarTropas().empty()) {
        DevolverTropas();
    }
    procedencias.clear();
    // The support is withdrawn while the id and the brain are still at hand, ahead of the base
    // End.
    if (CObjetivo* solicitante = DarSolicitante()) {
        solicitante->QuitarApoyo(DarId(), IndicePropio());
    }
    CObjetivoTactica::End();
}

void CObjetivoInterno::Update() {
    CObjetivo::Update();
    // Aborting does not leave the method: the tactic still gets its step, and the state test after
    // it decides whether the rest runs.
    if (DarTropas().empty()) {
        Abortar();
    }
    if (tactica) {
        tactica->Update();
    }
    if (GetEstado() != E_BASE_RUN) {
        return;
    }
    // An id of -1 means there was no requester to lose, so the troops fight on.
    if (idSolicitante != -1 && !DarSolicitante()) {
        DevolverTropas();
        return;
    }
    if (tactica && !tactica->HaTerminadoAccion()) {
        // The wait is refilled on every step of fighting, so a fight that flares up again restarts
        // the full countdown.
        espera = esperaInicial;
        return;
    }
    // With a wait of 3, the first quiet step leaves 2, the second leaves 1 and the third returns
    // the troops. A wait of 0 or 1 returns them on the first quiet step.
    if (!esperarAlAcabar || espera <= 1) {
        DevolverTropas();
        return;
    }
    espera--;
}

void CObjetivoInterno::Comenzar() {
    CObjetivoTactica::Comenzar();
    if (tactica) {
        tactica->PonerCorrer(true);
        tactica->PonerAtacarCorriendo(true);
        tactica->PonerAtaqueConjunto(true);
    }
}

bool CObjetivoInterno::TropaAnyadida(int32_t idTropa, const TRolTropa* rol) {
    // The role is copied, so the entry does not depend on the caller's pointer. The origin starts
    // as this objective's own id, which DestinoValido rejects as a support, so a troop added
    // without a lender goes to the requester on return.
    procedencias.push_back(
        {DarId(), idTropa, rol ? std::make_unique<TRolTropa>(*rol) : nullptr});
    return CObjetivoTactica::TropaAnyadida(idTropa, rol);
}

bool CObjetivoInterno::AnyadirTropaPrestada(int32_t idTropa, int32_t origen,
                                            const TRolTropa* rol) {
    const size_t antes = procedencias.size();
    const bool anyadida = AnyadirTropa(idTropa, rol);
    // The origin is written only if the call really added an entry; otherwise back() would be
    // another troop's entry, or there would be none at all.
    if (procedencias.size() > antes) {
        procedencias.back().origen = origen;
    }
    return anyadida;
}

const TProcedenciaTropa* CObjetivoInterno::BuscarProcedencia(int32_t idTropa) const {
    // A troop that joined twice has two entries and the older one is found. The pointer leads into
    // the vector, so it holds only until the entries change.
    const auto it = std::find_if(procedencias.begin(), procedencias.end(),
                                 [idTropa](const auto& e) { return e.idTropa == idTropa; });
    return it != procedencias.end() ? &*it : nullptr;
}

int32_t CObjetivoInterno::DarOrigenTropa(int32_t idTropa) const {
    const TProcedenciaTropa* procedencia = BuscarProcedencia(idTropa);
    return procedencia ? procedencia->origen : DarId();
}

std::unique_ptr<TRolTropa> CObjetivoInterno::DarRolTropa(int32_t idTropa) const {
    const TProcedenciaTropa* procedencia = BuscarProcedencia(idTropa);
    // The caller gets its own copy, and the entry keeps its role for the later return.
    return procedencia && procedencia->rol ? std::make_unique<TRolTropa>(*procedencia->rol)
                                           : nullptr;
}

CObjetivo* CObjetivoInterno::DestinoValido(int32_t idObjetivo) const {
    CObjetivo* destino = DarCerebro() ? DarCerebro()->BuscarObjetivo(idObjetivo) : nullptr;
    // Borrowers are refused so that a returned troop does not end up on another loan. This also
    // rules out the objective itself, whose type is OBJETIVO_APOYO.
    const bool prestador = destino && (destino->GetTipo() == OBJETIVO_APOYO ||
                                       destino->GetTipo() == OBJETIVO_REFUERZO);
    return prestador ? nullptr : destino;
}

void CObjetivoInterno::DevolverTropas() {
    CGestorTropasIA* gestor = DarCerebro() ? DarCerebro()->DarGestorTropas() : nullptr;
    // The hand-overs change this objective's troop list, not the origins walked here.
    const std::vector<TProcedenciaTropa> devueltas = std::move(procedencias);
    procedencias.clear();
    for (const TProcedenciaTropa& procedencia : devueltas) {
        const int32_t idTropa = procedencia.idTropa;
        // Entries outlive their troops, so those that are gone or have left since are skipped. The
        // same test skips a second entry for a troop that the first one has already handed back.
        if (!DarTropa(DarMundo(), idTropa) || !TieneTropa(idTropa)) {
            continue;
        }
        // With origin 12 and requester 7, the troop goes to 12 if that is a valid receiver, else
        // to 7 if that is one, else to nobody.
        CObjetivo* destino = DestinoValido(procedencia.origen);
        if (!destino) {
            destino = DestinoValido(idSolicitante);
        }
        // The manager is told first, even with a null receiver, which is how the troop becomes
        // free; only then does the receiver take it in with its old role.
        if (gestor) {
            gestor->AsignarTropa(idTropa, destino, true);
        }
        if (destino) {
            static_cast<void>(destino->AnyadirTropa(idTropa, procedencia.rol.get()));
        }
    }
    Finalizar();
}

int CObjetivoInterno::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    // The order of the steps is the record's layout, and the first error keeps the later fields
    // from being touched.
    int resultado = AbrirRegistro(archivo, contexto, MARCO_ANTES);
    if (resultado == 0) resultado = SerializarPunto(archivo, &punto);
    SerializarSiOk32(archivo, contexto, &resultado, &idSolicitante);
    if (resultado == 0) resultado = SerializarTactica(archivo, contexto);
    if (resultado == 0) resultado = SerializarProcedencias(archivo, contexto);
    if (resultado == 0) resultado = archivo->SerializarBool(&esperarAlAcabar);
    for (int32_t* campo : {&espera, &esperaInicial, &civilizacionApoyada}) {
        SerializarSiOk32(archivo, contexto, &resultado, campo);
    }
    if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
    return resultado;
}

int CObjetivoInterno::SerializarProcedencias(CArchivo* archivo,
                                             CContextoSerializacion* contexto) {
    // An entry takes at least 4 + 4 + 1 = 9 bytes, the size that bounds the entry count against
    // the bytes left.
    return SerializarVectorValores(
        archivo, contexto, &procedencias, kBytesProcedencia, [&](TProcedenciaTropa& procedencia) {
            int resultado = SaltarBloqueArchivo(archivo);
            SerializarSiOk32(archivo, contexto, &resultado, &procedencia.origen);
            SerializarSiOk32(archivo, contexto, &resultado, &procedencia.idTropa);
            // On saving this tells whether a role follows; on loading the value read replaces it,
            // and a missing role is then created to receive its two values.
            bool conRol = procedencia.rol != nullptr;
            if (resultado == 0) resultado = archivo->SerializarBool(&conRol);
            if (resultado == 0 && conRol) {
                if (!procedencia.rol) {
                    // A role record is two values.
                    procedencia.rol = std::make_unique<TRolTropa>();
                    procedencia.rol->numValores = 2;
                }
                SerializarSiOk32(archivo, contexto, &resultado, &procedencia.rol->valores[0]);
                SerializarSiOk32(archivo, contexto, &resultado, &procedencia.rol->valores[1]);
            }
            SaltarBloqueSiOk(archivo, &resultado);
            return resultado;
        });
}

namespace {
constexpr uint32_t kColorDepuracionApoyo = 0xff8080ffu;
}  // namespace

void CObjetivoInterno::DebugDraw(IRenderContext* contexto) {
    const CTacticaAtacarPunto* tactica = DarTactica();
    if (!contexto || !tactica) {
        return;
    }
    const TVector2D desde = tactica->GetPosicion();
    // Both ends are drawn at height 0, whatever the ground is like there.
    contexto->DibujarLinea3D(TVector3{desde.x, 0.0f, desde.z}, TVector3{punto.x, 0.0f, punto.z},
                             kColorDepuracionApoyo);
}
