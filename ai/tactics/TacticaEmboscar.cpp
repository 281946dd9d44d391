/*
 * Hides a group and uses one of its own troops to draw an enemy in. Searching picks and sends the
 * bait, and ConducirCebo steers it while the group deploys and hides. AtacanteDelCebo then names
 * the troop to strike. After a fight or the open field the group goes back to searching, which
 * ends the tactic when the wait runs out. The steps use grupo without testing it, so Init must
 * have returned 0 before they run.
 */
#include "ai/tactics/TacticaEmboscar.h"

#include <span>
#include <vector>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/ListasTropas.h"
#include "ai/analysis/OrdenarListaIA.h"
#include "ai/groups/Batallon.h"
#include "ai/strategies/ParejaBandos.h"
#include "base/Archivo.h"
#include "combat/ComportamientoTropa.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"
#include "world/ContextoSerializacion.h"

const char kNombreTacticaEmboscar[] = "CTacticaEmboscar";

namespace {

// The way back of a bait that touched its enemy runs; one that strayed walks.
constexpr uint32_t kMoverCorriendo = 1;
constexpr uint32_t kMoverAndando = 0;
constexpr int32_t kSinMuralla = -1;

}  // namespace

int CTacticaEmboscar::Init(CMundo* nuevoMundo, CCivilizacion* nuevaCivilizacion,
                           CCerebroIA* nuevoCerebro) {
    End();
    Reiniciar();
    faseCebo = CEBO_NINGUNO;
    esperaVuelta = kEsperaVueltaEmboscar;
    cebo = -1;
    ceboDistancia = false;
    puntoEmboscada = TVector2D{};
    enemigoAtraido = -1;
    vidaCebo = 0;
    // Written directly into the counter as ticks, while later waits are given in milliseconds
    // through CargarCuenta. PasoBuscando lowers it only on steps that see no enemy.
    cuenta = kEsperaInicialEmboscar;
    (void)CTactica::Init(nuevoCerebro);
    if (!nuevoMundo || !nuevaCivilizacion || CrearGrupo(nuevoMundo, nuevaCivilizacion) != 0) {
        grupo.reset();
        return 1;
    }
    if (CParejaBandosGrupo* pareja = grupo->DarParametros()) {
        pareja->PonerOpcion(PAREJA_ATAQUE_CONJUNTO | PAREJA_OPCION_80 | PAREJA_CORRER |
                                PAREJA_ATACAR_CORRIENDO,
                            true);
    }
    return 0;
}

bool CTacticaEmboscar::Start() {
    estado = E_BASE_RUN;
    subEstado = E_SUB_BASE_RUN;
    return true;
}

const char* CTacticaEmboscar::GetName() const { return kNombreTacticaEmboscar; }

int32_t CTacticaEmboscar::GetTipo() const { return TACTICA_EMBOSCAR; }

const char* CTacticaEmboscar::NombreTiempoCombate() const {
    return "TiempoEsperaAEstarSinEnemigos";
}

void CTacticaEmboscar::Correr() { grupo->PonerCorrer(true); }

void CTacticaEmboscar::AddTropa(int32_t idTropa, void*) {
    (void)AnyadirMiembro(idTropa);
}

CTropa* CTacticaEmboscar::Resolver(int32_t* id) {
    // Takes the id by pointer so that a dead troop's id is replaced by -1 in the caller's own
    // field.
    CTropa* tropa = BuscarTropaViva(mundo, *id);
    if (!tropa) {
        *id = -1;
    }
    return tropa;
}

void CTacticaEmboscar::PasoBuscando() {
    if (grupo->HayAccionEnMarcha()) {
        EntrarEnCombate(3, tiempoCombate);
        return;
    }
    CLista<int32_t> enemigos;
    BuscarEnemigos(&enemigos);
    if (enemigos.DarNumElementos() == 0) {
        if (Descontar() == 0) {
            Finalizar();
        }
        return;
    }
    CTropa* elegido = ElegirCebo();
    const CTropa* cercano = EnemigoMasCercano(enemigos);
    if (elegido && cercano &&
        grupo->Desplegar(cercano->DarPosicion2D(), elegido->DarHandle()) == 0) {
        grupo->IniciarAccion();
        grupo->PonerCorrer(true);
        Transicion(EMBOSCAR_DESPLEGANDO, 1);
        EnviarCebo(elegido, *cercano);
    } else {
        EsperarEnCampoAbierto();
    }
}

void CTacticaEmboscar::PasoDesplegando() {
    if (grupo->HayAccionEnMarcha()) {
        EntrarEnCombate(6, tiempoCombate);
        return;
    }
    ConducirCebo();
    if (grupo->HaTerminadoAccion()) {
        Ocultarse();
    }
}

void CTacticaEmboscar::PasoOculto() {
    if (grupo->HayAccionEnMarcha()) {
        radioBusqueda = radioVision;
        EntrarEnCombate(7, 2 * tiempoCombate);
        return;
    }
    ConducirCebo();
    (void)Descontar();
    const CTropa* enemigo = nullptr;
    // While the bait lives, the group strikes only its attacker and lets other enemies in reach
    // pass. Once it is dead, an enemy found by EnemigoAlAlcance becomes the target.
    if (Resolver(&cebo)) {
        enemigo = AtacanteDelCebo();
    } else {
        CLista<int32_t> enemigos;
        BuscarEnemigos(&enemigos);
        enemigo = EnemigoAlAlcance(enemigos);
    }
    if (enemigo) {
        Golpear(*enemigo);
    }
}

void CTacticaEmboscar::PasoCampoAbierto() {
    if (CampoAbiertoDespejado()) {
        grupo->IniciarAccion();
        // PasoBuscando ends the tactic when the counter reaches 0, so a fresh wait has to be
        // loaded before going back to it.
        CargarCuenta(esperaVuelta);
        Transicion(EMBOSCAR_ESPERANDO, 10);
    }
}

void CTacticaEmboscar::PasoCombatiendo() {
    if (grupo->HayAccionEnMarcha()) {
        CargarCuenta(tiempoCombate);
        return;
    }
    PasoCombate();
    if (CombateAcabado()) {
        CargarCuenta(esperaVuelta);
        Transicion(EMBOSCAR_ESPERANDO, 5);
    }
}

// --- the bait ---

CTropa* CTacticaEmboscar::ElegirCebo() {
    CLista<CTropa*> distancia;
    CLista<CTropa*> otras;
    grupo->DarTropasPorAtaque(&distancia, &otras);
    // One ranged troop beside three others leaves the choice to the others; with two ranged troops
    // only those are considered.
    ceboDistancia = distancia.DarNumElementos() >= 2;
    CLista<CTropa*>* candidatas = ceboDistancia ? &distancia : &otras;
    OrdenarListaIA(candidatas, [](CTropa* tropa) { return DarPotenciaTipoTropa(tropa); });
    for (const auto* nodo = candidatas->DarCabeza(); nodo; nodo = nodo->siguiente) {
        CTropa* tropa = nodo->elemento;
        if (EsTropaExplorador(tropa, cerebro)) {
            continue;
        }
        // A troop of 4 soldiers goes whole; one of 5 or more is asked to split off 4. The search
        // ends at the first troop that is no explorer, so a refused split gives null and no other
        // candidate is tried.
        if (tropa->DarUnidades().DarNumElementos() < kSoldadosDividirCebo) {
            return tropa;
        }
        return tropa->Dividir(kSoldadosCebo, true, true, true, false);
    }
    return nullptr;
}

void CTacticaEmboscar::EnviarCebo(CTropa* tropa, const CTropa& enemigo) {
    // Compared before cebo is overwritten: a bait sent out again keeps its first ambush point and
    // does not take the spot where it happens to stand.
    if (cebo != tropa->DarHandle()) {
        puntoEmboscada = tropa->DarPosicion2D();
    }
    cebo = tropa->DarHandle();
    (void)tropa->OrdenAtacar(&enemigo, 0, 0);
    enemigoAtraido = enemigo.DarHandle();
    faseCebo = CEBO_ATRAYENDO;
    // Reference for AtacanteDelCebo, which takes any different value as a wound: 100 here and 90
    // later counts as hurt.
    vidaCebo = tropa->DarVida();
}

void CTacticaEmboscar::ConducirCebo() {
    CTropa* tropa = Resolver(&cebo);
    const CTropa* enemigo = Resolver(&enemigoAtraido);
    if (!tropa || !enemigo) {
        return;
    }
    if (faseCebo == CEBO_ATRAYENDO) {
        // Both limits are squared: 56.25 is 7.5 and 144 is 12. A bait at squared distance 49 from
        // its enemy has made contact and runs back; one at 60 from the enemy but 150 from the
        // ambush point walks back. Contact decides when both hold.
        const bool contacto = Distancia2Tropas(tropa, enemigo) < kDistanciaContactoCebo;
        if (contacto ||
            Distancia2PuntoTropa(puntoEmboscada, tropa) > kDistanciaAlejamientoCebo) {
            tropa->DarControl().AnularOrden();
            (void)tropa->Mover(puntoEmboscada, contacto ? kMoverCorriendo : kMoverAndando,
                               kSinMuralla);
            faseCebo = contacto ? CEBO_VOLVIENDO_TRAS_CONTACTO : CEBO_VOLVIENDO_SIN_CONTACTO;
        }
    } else if (faseCebo == CEBO_VOLVIENDO_SIN_CONTACTO) {
        // Arrival at the ambush point is not required: the first step that finds an enemy sends
        // the bait out again. A bait returning after contact does not get here.
        CLista<int32_t> enemigos;
        BuscarEnemigos(&enemigos);
        if (const CTropa* cercano = BuscarTropaMasCercana(mundo, &enemigos, puntoEmboscada)) {
            EnviarCebo(tropa, *cercano);
        }
    }
}

CTropa* CTacticaEmboscar::AtacanteDelCebo() {
    const CTropa* tropa = Resolver(&cebo);
    const CComportamientoTropa* comportamiento = tropa ? tropa->DarComportamiento() : nullptr;
    if (!comportamiento || !comportamiento->EstaAtacando(-1)) {
        return nullptr;
    }
    CTropa* atacante = BuscarTropaViva(mundo, DarEnemigoContactoTropa(tropa, 0));
    const bool herido = tropa->DarVida() != vidaCebo;
    // The wound is not needed after contact, so a bait running back names its attacker even at
    // full health.
    return atacante && (herido || faseCebo == CEBO_VOLVIENDO_TRAS_CONTACTO) ? atacante : nullptr;
}

int CTacticaEmboscar::Serialize(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SerializarCabecera(archivo, contexto);
    for (int32_t* campo : {&estadoEmboscada, &faseCebo, &codigo}) {
        SerializarSiOk32(archivo, contexto, &resultado, campo);
    }
    SerializarCombate(archivo, contexto, &resultado);
    SerializarSiOk32(archivo, contexto, &resultado, &esperaVuelta);
    SerializarParametros(archivo, contexto, &resultado);
    // The bait and its enemy go by entity id; one that died since loads empty.
    CTropa* tropaCebo = BuscarTropaViva(mundo, cebo);
    SerializarRefTropa(archivo, contexto, &resultado, &tropaCebo, mundo);
    if (resultado == 0 && (archivo->SerializarBool(&ceboDistancia) != 0 ||
                           SerializarPunto(archivo, &puntoEmboscada) != 0)) {
        resultado = 1;
    }
    CTropa* atraido = BuscarTropaViva(mundo, enemigoAtraido);
    SerializarRefTropa(archivo, contexto, &resultado, &atraido, mundo);
    SerializarSiOk32(archivo, contexto, &resultado, &vidaCebo);
    // On loading, the handles are taken from the two troop references just read; on saving, the
    // fields are left alone.
    if (resultado == 0 && !archivo->Escribiendo()) {
        cebo = tropaCebo ? tropaCebo->DarHandle() : -1;
        enemigoAtraido = atraido ? atraido->DarHandle() : -1;
    }
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}
