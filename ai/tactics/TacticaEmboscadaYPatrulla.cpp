/*
 * Walks a group along a route and breaks off when enemies come into view. Each Paso method handles
 * one state: the walk leads to deploying, then hiding, then fighting, and a repeating route is
 * taken up again afterwards. Init has to succeed before Start, since the walk uses the group and
 * route it sets. Walks begin in RecorrerRuta alone, which is why the direction and the explorer
 * marks are handled there.
 */
#include "ai/tactics/TacticaEmboscadaYPatrulla.h"

#include "ai/analysis/ListasTropas.h"
#include "ai/groups/Batallon.h"
#include "ai/strategies/ParejaBandos.h"
#include "base/Archivo.h"
#include "troops/Ruta.h"
#include "troops/Tropa.h"
#include "world/ContextoSerializacion.h"

const char kNombreTacticaEmboscadaYPatrulla[] = "CTacticaEmboscadaYPatrulla";

namespace {

// A walk at the route's defensive attitude, from its first waypoint, by planned steps, with the
// action's own step length and budget.
constexpr int32_t kActitudRuta = E_ACTITUD_DEFENSIVA;
constexpr float kSinLimite = -1.0f;

}  // namespace

const char* NombreEstadoEmboscadaYPatrulla(int32_t estado) {
    switch (estado) {
    case ST_UNDEFINED:
        return "ST_UNDEFINED";
    case ST_SIGUIENDO_RUTA:
        return "ST_SIGUIENDO_RUTA";
    case ST_OCULTANDOSE:
        return "ST_OCULTANDOSE";
    case ST_OCULTO:
        return "ST_OCULTO";
    case ST_CAMPO_ABIERTO:
        return "ST_CAMPO_ABIERTO";
    case ST_COMBATIENDO:
        return "ST_COMBATIENDO";
    default:
        return "Unknown";
    }
}

int CTacticaEmboscadaYPatrulla::Init(CMundo* nuevoMundo, CCivilizacion* nuevaCivilizacion,
                                     CCerebroIA* nuevoCerebro, CRuta* nuevaRuta) {
    End();
    Reiniciar();
    ruta = nullptr;
    // RecorrerRuta flips this before using it, so the first walk runs with true, the second with
    // false, the third with true.
    direccion = false;
    (void)CTactica::Init(nuevoCerebro);
    if (!nuevoMundo || !nuevaCivilizacion || !nuevaRuta ||
        CrearGrupo(nuevoMundo, nuevaCivilizacion) != 0) {
        End();
        return 1;
    }
    // End empties this list only while the tactic is active, so it is emptied here in any case;
    // handles from an earlier group would otherwise be marked as vanguard in the new one.
    exploradores.Vaciar();
    ruta = nuevaRuta;
    if (CParejaBandosGrupo* pareja = grupo->DarParametros()) {
        pareja->PonerOpcion(PAREJA_ATAQUE_CONJUNTO | PAREJA_OPCION_80, true);
    }
    return 0;
}

void CTacticaEmboscadaYPatrulla::End() {
    if (activa) {
        exploradores.Vaciar();
    }
    CTacticaEmboscadaComun::End();
}

const char* CTacticaEmboscadaYPatrulla::GetName() const { return kNombreTacticaEmboscadaYPatrulla; }

int32_t CTacticaEmboscadaYPatrulla::GetTipo() const { return TACTICA_EMBOSCADA_Y_PATRULLA; }

const char* CTacticaEmboscadaYPatrulla::NombreTiempoCombate() const {
    return "TiempoEsperaReanudarRutaTrasCombate";
}

void CTacticaEmboscadaYPatrulla::Correr() {
    if (CParejaBandosGrupo* pareja = grupo->DarParametros()) {
        pareja->PonerOpcion(PAREJA_CORRER | PAREJA_ATACAR_CORRIENDO, true);
    }
}

bool CTacticaEmboscadaYPatrulla::Start() {
    if (!grupo || grupo->NumMiembros(0, false) == 0) {
        return false;
    }
    RecorrerRuta(kAnticipacionRutaInicial);
    estado = E_BASE_RUN;
    subEstado = E_SUB_BASE_RUN;
    return true;
}

void CTacticaEmboscadaYPatrulla::AddTropa(int32_t idTropa, void*) {
    // AnyadirMiembro answers with a troop only for a live explorer; other troops join the group
    // but are not listed or flagged here.
    if (CTropa* explorador = AnyadirMiembro(idTropa)) {
        (void)exploradores.Anyadir(explorador->DarHandle());
        if (TMiembroBatallon* miembro = grupo->DarMiembro(idTropa)) {
            miembro->flags |= FLAG_TROPA_ADELANTADA;
        }
    }
}

bool CTacticaEmboscadaYPatrulla::RutaSeRepite() const {
    // Without a route the answer is false, and every mode other than ping-pong and cyclic counts
    // as walked once.
    return ruta && (ruta->DarModo() == RUTA_PING_PONG || ruta->DarModo() == RUTA_CICLICA);
}

void CTacticaEmboscadaYPatrulla::RecorrerRuta(int32_t anticipacion) {
    direccion = !direccion;
    (void)grupo->SeguirRuta(ruta, kActitudRuta, 0, anticipacion, false, direccion, kSinLimite,
                            kSinLimite);
    for (const auto* nodo = exploradores.DarCabeza(); nodo; nodo = nodo->siguiente) {
        grupo->MarcarVanguardia(nodo->elemento);
    }
    grupo->IniciarAccion();
}

void CTacticaEmboscadaYPatrulla::PasoBuscando() {
    if (grupo->HayAccionEnMarcha()) {
        EntrarEnCombate(3, tiempoCombate);
        return;
    }
    CLista<int32_t> enemigos;
    BuscarEnemigos(&enemigos);
    if (enemigos.DarNumElementos() == 0) {
        // A finished walk on a repeating route starts again the other way while the state stays
        // the same. On a route walked once the group gets no new walk and goes on searching.
        if (grupo->HaTerminadoAccion() && RutaSeRepite()) {
            RecorrerRuta(kAnticipacionRutaReanudada);
            grupo->PonerCorrer(false);
        }
        return;
    }
    const CTropa* cercano = EnemigoMasCercano(enemigos);
    // Desplegar answers 0 on success, and -1 stands where CTacticaEmboscar passes its bait's
    // handle, since no bait is sent here.
    if (cercano && grupo->Desplegar(cercano->DarPosicion2D(), -1) == 0) {
        grupo->IniciarAccion();
        grupo->PonerCorrer(true);
        Transicion(ST_OCULTANDOSE, 1);
    } else {
        EsperarEnCampoAbierto();
    }
}

void CTacticaEmboscadaYPatrulla::PasoDesplegando() {
    if (grupo->HayAccionEnMarcha()) {
        grupo->PonerCorrer(false);
        EntrarEnCombate(6, tiempoCombate);
    } else if (grupo->HaTerminadoAccion()) {
        Ocultarse();
        grupo->PonerCorrer(false);
    }
}

void CTacticaEmboscadaYPatrulla::PasoOculto() {
    if (grupo->HayAccionEnMarcha()) {
        radioBusqueda = radioVision;
        EntrarEnCombate(7, 2 * tiempoCombate);
        return;
    }
    CLista<int32_t> enemigos;
    BuscarEnemigos(&enemigos);
    // While the count is above 0, an enemy within reach is struck. At 0 no blow is struck in that
    // step: enemies in view load the count again and keep the group hidden, and an empty view
    // sends it back to a repeating route.
    if (Descontar() > 0) {
        if (const CTropa* enemigo = EnemigoAlAlcance(enemigos)) {
            Golpear(*enemigo);
        }
    } else if (enemigos.DarNumElementos() > 0) {
        CargarCuenta(tiempoEscondido);
    } else if (RutaSeRepite()) {
        radioBusqueda = radioVision;
        RecorrerRuta(kAnticipacionRutaReanudada);
        Transicion(ST_SIGUIENDO_RUTA, 8);
    }
}

void CTacticaEmboscadaYPatrulla::PasoCampoAbierto() {
    if (!CampoAbiertoDespejado()) {
        return;
    }
    if (RutaSeRepite() && grupo->NumGrueso() > 0) {
        RecorrerRuta(kAnticipacionRutaReanudada);
        Transicion(ST_SIGUIENDO_RUTA, 10);
    } else {
        // With a route walked once, or NumGrueso at 0, the group stays in this state and the wait
        // starts over.
        CargarCuenta(tiempoCampoAbierto);
    }
}

void CTacticaEmboscadaYPatrulla::PasoCombatiendo() {
    if (grupo->HayAccionEnMarcha()) {
        // Reloaded on every step of the running action, so the full wait starts counting only
        // after it stops.
        CargarCuenta(tiempoCombate);
        return;
    }
    PasoCombate();
    // A route walked once leaves the group where its last fight ended.
    if (!CombateAcabado() || !RutaSeRepite()) {
        return;
    }
    if (grupo->NumGrueso() > 0) {
        RecorrerRuta(kAnticipacionRutaReanudada);
        if (CParejaBandosGrupo* pareja = grupo->DarParametros()) {
            // Takes back the two options Correr sets, so the patrol does not resume with them.
            pareja->PonerOpcion(PAREJA_CORRER | PAREJA_ATACAR_CORRIENDO, false);
        }
        Transicion(ST_SIGUIENDO_RUTA, 5);
    } else {
        CargarCuenta(tiempoCampoAbierto);
        Transicion(ST_CAMPO_ABIERTO, 11);
    }
}

int CTacticaEmboscadaYPatrulla::Serialize(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SerializarCabecera(archivo, contexto);
    // These calls fix the order of the record for both saving and loading, so moving one makes
    // existing records unreadable. resultado carries a failure along, and the direction and the
    // explorers are left out after one.
    SerializarRefRuta(archivo, contexto, &resultado, &ruta, DarMundo());
    SerializarSiOk32(archivo, contexto, &resultado, &estadoEmboscada);
    SerializarSiOk32(archivo, contexto, &resultado, &codigo);
    SerializarCombate(archivo, contexto, &resultado);
    if (resultado == 0 && archivo->SerializarBool(&direccion) != 0) {
        resultado = 1;
    }
    SerializarParametros(archivo, contexto, &resultado);
    if (resultado == 0) {
        resultado = archivo->SerializarListaEnteros(&exploradores);
    }
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}
