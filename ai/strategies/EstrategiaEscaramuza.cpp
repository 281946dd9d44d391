/*
 * Plays a side by itself through planning rounds. Update counts down and calls Planificar, where
 * the rule set gathers requests from the troop reserve, the running objectives and the pending
 * needs, has the engine choose one, and either renews an objective or returns new ones for the
 * strategy to list. Map notices do not act at once: they become needs that a later round picks up.
 * Troops and villages handed over bypass the engine and go straight into objectives. The rule set
 * works once IniciarCerebro or a load has tied it to a brain.
 */
#include "ai/strategies/EstrategiaEscaramuza.h"

#include <new>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/objectives/CreacionObjetivos.h"
#include "ai/objectives/Necesidades.h"
#include "ai/objectives/Objetivo.h"
#include "ai/strategies/AcksCPU.h"
#include "ai/strategies/ActitudIA.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/GestorTropasIA.h"
#include "ai/strategies/MemoriaIA.h"
#include "ai/strategies/MotorReglas.h"
#include "ai/strategies/ParejaBandos.h"
#include "ai/strategies/Peticion.h"
#include "ai/strategies/ReservaTropas.h"
#include "base/Archivo.h"
#include "map/MapaLogico.h"
#include "orders/Diplomacia.h"
#include "structures/Estructura.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/ContextoSerializacion.h"
#include "world/Ente.h"
#include "world/Mundo.h"

namespace {

// Radius of a notice's and a village's surroundings.
constexpr float kRadioAviso = 15.0f;
// Squared once, so distances can be compared without a square root: 15 gives 225.
constexpr float kRadioAviso2 = kRadioAviso * kRadioAviso;
// How far above its runner-up the strongest side near a village must be to hold it.
constexpr int32_t kVentajaDuenyoPueblo = 5000;
// Reach of the support a notice asks for.
constexpr float kDistanciaApoyoAviso = 1000.0f;

// The notice verdicts.
constexpr int32_t kAvisoApoyoYa = 1;
constexpr int32_t kAvisoApoyoAlAcabar = 2;
constexpr int32_t kAvisoConquista = 3;

bool EsNeutral(const CCivilizacion* civilizacion) {
    return civilizacion && civilizacion->EsNeutral();
}

// The side counts as an owner: it exists and is not neutral.
CCivilizacion* DuenyoValido(CCivilizacion* civilizacion) {
    return civilizacion && !civilizacion->EsNeutral() ? civilizacion : nullptr;
}

}  // namespace

// --- the rule set ---

CReglasEscaramuza::CReglasEscaramuza() = default;

CReglasEscaramuza::~CReglasEscaramuza() { End(); }

void CReglasEscaramuza::Init(CCerebroIA* nuevoCerebro, CEstrategiaEscaramuza* nuevaEstrategia) {
    cerebro = nuevoCerebro;
    estrategia = nuevaEstrategia;
    // Both pointers have to be set before this, because Construir hands the brain to the engine
    // and to the rules.
    Construir();
    primerContador = 0;
    segundoContador = 0;
    inicializada = true;
}

void CReglasEscaramuza::Construir() {
    // Whatever was built earlier goes first, so a second Init or a load does not pile one set of
    // rules on another.
    Desmontar();
    motor = std::make_unique<CMotorReglas>();
    (void)motor->Init(cerebro);
    reglas = CrearReglasEscaramuza(cerebro);
    for (const std::unique_ptr<CRegla>& regla : reglas) {
        motor->AnyadirRegla(regla.get());
    }
    if (cerebro) {
        cerebro->PonerReglas(this);
    }
}

void CReglasEscaramuza::Desmontar() {
    for (const std::unique_ptr<CRegla>& regla : reglas) {
        regla->End();
    }
    reglas.clear();
    if (motor) {
        motor->End();
        motor.reset();
    }
}

void CReglasEscaramuza::End() {
    if (!inicializada) {
        return;
    }
    Desmontar();
    // The brain is unhooked when it still points at this set; a set installed there since then is
    // left in place.
    if (cerebro && cerebro->DarReglas() == this) {
        cerebro->PonerReglas(nullptr);
    }
    inicializada = false;
}

int CReglasEscaramuza::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    SerializarSiOk32(archivo, contexto, &resultado, &primerContador);
    SerializarSiOk32(archivo, contexto, &resultado, &segundoContador);
    if (resultado == 0) {
        resultado = SaltarBloqueArchivo(archivo);
    }
    // Saving ends here. What follows ties a loaded set to its strategy and brain, which are not
    // part of this record.
    if (resultado != 0 || archivo->Escribiendo()) {
        return resultado;
    }
    CEstrategia* duenya = contexto->DarEstrategia();
    // The names are compared as pointers, not as text, and this check is what makes the cast below
    // valid. The context must therefore carry the skirmish strategy before its rules are loaded;
    // none, or another kind, gives 1.
    if (!duenya || duenya->GetName() != kNombreEstrategiaEscaramuza) {
        return 1;
    }
    estrategia = static_cast<CEstrategiaEscaramuza*>(duenya);
    cerebro = estrategia->DarCerebro();
    Construir();
    inicializada = true;
    return 0;
}

void CReglasEscaramuza::Planificar(std::vector<CObjetivo*>* nuevos) {
    nuevos->clear();
    std::vector<CPeticion*> candidatas;
    ReunirCandidatas(&candidatas);
    // One request at most is carried out per round. Without an engine nothing is chosen and the
    // candidates are just freed.
    if (CPeticion* elegida = motor ? motor->Elegir(candidatas) : nullptr) {
        Actuar(elegida, nuevos);
    }
    // The chosen request is one of these, so they are freed after Actuar has finished with it.
    for (CPeticion* peticion : candidatas) {
        peticion->End();
        delete peticion;
    }
}

void CReglasEscaramuza::ReunirCandidatas(std::vector<CPeticion*>* candidatas) {
    CGestorTropasIA* gestor = cerebro ? cerebro->DarGestorTropas() : nullptr;
    if (!gestor || !estrategia) {
        return;
    }
    // One reserve is shared by the generators, the objectives' needs and the strategy's needs
    // below, so it is ended last, after its final user.
    CReservaTropas reserva;
    gestor->ConstruirReserva(&reserva, nullptr);
    reserva.Reordenar(true, true);
    if (!estrategia->EsObjetivoProhibido(OBJETIVO_CONQUISTA_PUEBLO2)) {
        GenerarPeticionConquista(&reserva, cerebro, candidatas);
    }
    if (!estrategia->EsObjetivoProhibido(OBJETIVO_EXPLORACION)) {
        GenerarPeticionExploracion(&reserva, cerebro, candidatas);
    }
    if (!estrategia->EsObjetivoProhibido(OBJETIVO_ATACAR_ZONA2)) {
        GenerarPeticionAtaque(cerebro, &reserva, candidatas);
    }
    for (CObjetivo* objetivo : estrategia->DarObjetivos()) {
        // A settled objective, or one with hold time left, puts forward its needs. Another kind of
        // objective is itself offered as a request, so it has to compete with the new proposals
        // for its renewal.
        if (objetivo->EstaAsentado() || objetivo->DarEsperaRetencion() > 0) {
            objetivo->ConvertirNecesidades(candidatas, &reserva);
        } else if (CPeticion* peticion = CrearPeticionPorObjetivo(objetivo, cerebro)) {
            CPeticion* igual = nullptr;
            if (!AnyadirPeticionUnica(candidatas, peticion, &igual)) {
                // A refused request is not in the list, so Planificar would not free it and it has
                // to go here. The equal one already listed is marked as standing for an existing
                // objective, which makes Actuar take the renewal path instead of creating the same
                // objective twice.
                peticion->End();
                delete peticion;
                if (igual) {
                    igual->PonerDeObjetivoExistente(true);
                }
            }
        }
    }
    estrategia->AtenderNecesidades(candidatas, &reserva);
    reserva.End();
}

void CReglasEscaramuza::Actuar(CPeticion* elegida, std::vector<CObjetivo*>* nuevos) {
    const bool sirve = elegida->DarSirveAOtraCivilizacion();
    // An ally hears about help that is starting; a renewal stays silent, or the same message could
    // go out again round after round.
    if (sirve && !elegida->DarDeObjetivoExistente()) {
        if (elegida->GetTipo() == OBJETIVO_APOYO) {
            estrategia->EnviarAck(ACK_CPU_APOYO);
        } else if (elegida->GetTipo() == OBJETIVO_CONQUISTA_PUEBLO2) {
            estrategia->EnviarAck(ACK_CPU_PUEBLO);
        }
    }
    if (elegida->DarDeObjetivoExistente()) {
        // A renewal only buys its objective more time.
        CObjetivo* renovado =
            elegida->DarIdObjetivo() >= 0 ? cerebro->BuscarObjetivo(elegida->DarIdObjetivo())
                                          : nullptr;
        // A negative id, or an objective the brain no longer finds, leaves nothing to renew and
        // the round ends without effect.
        if (renovado) {
            renovado->ReiniciarEspera();
        }
        return;
    }
    elegida->Ejecutar(nuevos);
    for (CObjetivo* objetivo : *nuevos) {
        if (sirve) {
            // Set before Preparar and Comenzar, so the objective already knows whom it serves when
            // it starts.
            objetivo->PonerCivilizacionServida(elegida->DarCivilizacionServida());
        }
        objetivo->Preparar();
        objetivo->Comenzar();
    }
}

// --- lifecycle ---

int CEstrategiaEscaramuza::Init(CMundo* nuevoMundo, const char* ficheroActitud,
                                int32_t nuevoModo) {
    modo = nuevoModo;
    (void)CEstrategia::Init(nuevoMundo, ficheroActitud);
    LiberarReglas();
    // This set is still without a brain, so CEstrategiaEscaramuza::Planificar returns early until
    // the set has been initialised or loaded.
    reglas = new CReglasEscaramuza;
    cuentaAtras = 0;
    reglasActivas = true;
    return 0;
}

void CEstrategiaEscaramuza::End() {
    LiberarReglas();
    CEstrategia::End();
}

void CEstrategiaEscaramuza::LiberarReglas() {
    if (reglas) {
        if (CCerebroIA* cerebro = DarCerebro(); cerebro && cerebro->DarReglas() == reglas) {
            cerebro->PonerReglas(nullptr);
        }
        // The set's own End still reads through its brain pointer, so the brain must be alive at
        // this point.
        delete reglas;
        reglas = nullptr;
    }
}

int32_t CEstrategiaEscaramuza::DarDificultad() const {
    // Mode 0 gives 1, mode 2 gives 3, and mode 1 or another value gives 2.
    return modo == 0 ? 1 : modo == 2 ? 3 : 2;
}

void CEstrategiaEscaramuza::IniciarCerebro() {
    CEstrategia::IniciarCerebro();
    CCerebroIA* cerebro = DarCerebro();
    if (!cerebro) {
        return;
    }
    if (CParejaBandosGrupo* pareja = cerebro->DarParejaBandos()) {
        pareja->PonerOpcion(PAREJA_ATAQUE_CONJUNTO | PAREJA_ATACAR_CORRIENDO |
                                PAREJA_ATAQUE_SELECTIVO,
                            modo != 0);
        pareja->PonerCombateListo(true);
    }
    // Spreads the computer players' second rounds over different ticks. With index 3 the count
    // starts at 12, passes 0 on the twelfth Update and plans on the thirteenth; index 0 plans on
    // the first.
    cuentaAtras = DarCivilizacion() ? DarCivilizacion()->DarIndice() * kDesfasePlanificacion : 0;
    if (!reglas) {
        reglas = new CReglasEscaramuza;
    }
    reglas->Init(cerebro, this);
    if (reglasActivas) {
        Planificar();
    }
}

// --- the step ---

void CEstrategiaEscaramuza::Update() {
    // The flag is tested first, so with the rules off the countdown stands still and later resumes
    // where it stopped. Restarted at 30, it reaches -1 on the 31st step.
    if (reglasActivas && --cuentaAtras < 0) {
        Planificar();
        cuentaAtras = kTicksPlanificacion;
    }
    CEstrategia::Update();
}

void CEstrategiaEscaramuza::Planificar() {
    if (!reglas || !reglas->EstaInicializada()) {
        return;
    }
    std::vector<CObjetivo*> nuevos;
    reglas->Planificar(&nuevos);
    for (CObjetivo* objetivo : nuevos) {
        AnyadirObjetivo(objetivo, true);
    }
}

// --- notices ---

void CEstrategiaEscaramuza::RecibirAviso(CCivilizacion* emisora, const TVector2D& punto) {
    // A sender with a strategy is taken as computer-played and ignored, as is a notice that comes
    // before the brain exists, since the needs below are built on it.
    if (!emisora || emisora->DarEstrategia() || !DarCerebro()) {
        return;
    }
    AnularEsperasRetencion();
    int32_t idPueblo = -1;
    const int32_t veredicto = EvaluarAviso(emisora, punto, &idPueblo);
    // This verdict comes with idPueblo filled in, because EvaluarAviso writes the handle wherever
    // it sets hayPueblo.
    if (veredicto == kAvisoConquista) {
        auto* necesidad = new CNecesidadConquista;
        (void)necesidad->Init(DarCerebro(), true, emisora->DarIndice(), -1, idPueblo);
        AnyadirNecesidad(necesidad);
        return;
    }
    // Without an attitude both power limits are 0 and the support carries no priority.
    const TActitudIA* actitud = DarActitud();
    auto* necesidad = new CNecesidadApoyo;
    (void)necesidad->Init(DarCerebro(), true, emisora->DarIndice(), -1, punto,
                          kDistanciaApoyoAviso, actitud ? actitud->potMinApoyoAliado : 0,
                          actitud ? actitud->potMaxApoyoAliado : 0,
                          actitud && actitud->apoyoPrioritario,
                          veredicto == kAvisoApoyoAlAcabar);
    AnyadirNecesidad(necesidad);
}

int32_t CEstrategiaEscaramuza::EvaluarAviso(const CCivilizacion* emisora, const TVector2D& punto,
                                            int32_t* idPueblo) const {
    CMundo* mundo = DarMundo();
    const CCivilizacion* propia = DarCivilizacion();
    TCasilla casilla;
    // With no world, no civilization or no cell for the point, nothing can be examined, and the
    // answer is the less urgent support.
    if (!mundo || !propia || !CasillaDePunto(punto, &casilla)) {
        return kAvisoApoyoAlAcabar;
    }
    bool emisoraEnCombate = false;
    bool hayEnemigo = false;
    CListaEntes tropas;
    mundo->DarMapa().BuscarTropasEnRadioCasilla(casilla, &tropas, kRadioAviso);
    for (const auto* nodo = tropas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        CTropa* tropa = nodo->elemento->ComoTropa();
        const CCivilizacion* duenya = tropa ? tropa->DarCivilizacion() : nullptr;
        // The map search is centred on the cell, so the distance to the exact point is tested
        // again; a troop exactly 15 away is left out.
        if (!duenya || duenya == propia ||
            tropa->DarPosicion2D().Diferencia(punto).ModuloCuadrado() >= kRadioAviso2) {
            continue;
        }
        if (duenya == emisora) {
            // Mere presence of the sender's troops is not enough: one of them must have a live
            // target.
            emisoraEnCombate = emisoraEnCombate || TieneObjetivoVivoTropa(tropa, mundo);
        } else if (!CivilizacionesAliadas(propia, duenya) && !EsNeutral(duenya)) {
            hayEnemigo = true;
        }
    }
    bool hayPueblo = false;
    CListaEntes estructuras;
    mundo->DarMapa().BuscarEstructurasEnRadioCasilla(casilla, &estructuras, -1, kRadioAviso);
    for (const auto* nodo = estructuras.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CEstructura* pueblo = nodo->elemento->ComoEstructura();
        if (!pueblo || pueblo->DarTipoEstructura() != PUEBLO ||
            pueblo->DarVidaVista(propia->DarJugador()) <= 0) {
            continue;
        }
        const CCivilizacion* duenya = DarDuenyoPueblo(pueblo);
        // A village that nobody holds counts just like one held by a side not allied to this one.
        // When several qualify, the last in the list is the one written to idPueblo.
        if (!duenya || !CivilizacionesAliadas(propia, duenya)) {
            hayPueblo = true;
            *idPueblo = pueblo->DarHandle();
        }
    }
    // The order sets the priority: a sender in combat comes before conquest, and conquest before
    // enemies nearby. With the sender idle, an enemy near and a free village, the verdict is 3
    // when conquest by notice is on and 1 when it is off.
    if (emisoraEnCombate) {
        return kAvisoApoyoYa;
    }
    if (DarConquistarPorAviso() && hayPueblo) {
        return kAvisoConquista;
    }
    return hayEnemigo ? kAvisoApoyoYa : kAvisoApoyoAlAcabar;
}

// Tries three sources in turn: the village's own civilization, then its garrison's, both passed
// over when null or neutral, and last the troop power gathered around the village.
CCivilizacion* CEstrategiaEscaramuza::DarDuenyoPueblo(const CEstructura* pueblo) const {
    if (!pueblo) {
        return nullptr;
    }
    if (CCivilizacion* duenya = DuenyoValido(pueblo->DarCivilizacion())) {
        return duenya;
    }
    if (const CEstructura* guarnicion = pueblo->DarGuarnicion()) {
        if (CCivilizacion* duenya = DuenyoValido(guarnicion->DarCivilizacion())) {
            return duenya;
        }
    }
    CMundo* mundo = DarMundo();
    if (!mundo) {
        return nullptr;
    }
    CVectorDinamico<CCivilizacion*>& civilizaciones = mundo->DarCivilizaciones();
    // One sum per civilization, at the same index as in the world's list, so an index found below
    // leads back to its side.
    std::vector<int32_t> sumas(static_cast<size_t>(civilizaciones.DarNumElementos()), 0);
    CListaEntes tropas;
    mundo->DarMapa().BuscarTropasEnRadio(pueblo->DarPosicion2D(), &tropas, kRadioAviso);
    for (const auto* nodo = tropas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CTropa* tropa = nodo->elemento->ComoTropa();
        const CCivilizacion* duenya = tropa ? tropa->DarCivilizacion() : nullptr;
        for (size_t i = 0; duenya && i < sumas.size(); ++i) {
            if (civilizaciones[static_cast<int>(i)] == duenya) {
                sumas[i] += PotenciaTropa(tropa);
            }
        }
    }
    // The strongest side first in index order, then the strongest of the others.
    int primera = -1;
    int segunda = -1;
    for (int i = 0; i < static_cast<int>(sumas.size()); ++i) {
        const int32_t suma = sumas[static_cast<size_t>(i)];
        if (suma <= 0) {
            continue;
        }
        // The old leader drops to second when it is beaten. Sums of 4000, 9000 and 6000 make index
        // 0 the leader, then index 1 with 0 as second, then index 2 replaces 0 as second. On a tie
        // the lower index stays ahead.
        if (primera < 0 || suma > sumas[static_cast<size_t>(primera)]) {
            segunda = primera;
            primera = i;
        } else if (segunda < 0 || suma > sumas[static_cast<size_t>(segunda)]) {
            segunda = i;
        }
    }
    if (primera < 0) {
        return nullptr;
    }
    CCivilizacion* lider = civilizaciones[primera];
    // A side alone near the village holds it whatever its power, and an allied runner-up does not
    // contest it.
    if (segunda >= 0 && !CivilizacionesAliadas(lider, civilizaciones[segunda])) {
        const int32_t maxima = sumas[static_cast<size_t>(primera)];
        const int32_t rival = sumas[static_cast<size_t>(segunda)];
        // The leader needs more than twice the rival's power and a lead above 5000. 12000 against
        // 5000 holds the village; 12000 against 6000 fails the first test, and 8000 against 3500
        // fails the second with a lead of 4500.
        if (rival * 2 >= maxima || maxima - rival <= kVentajaDuenyoPueblo) {
            return nullptr;
        }
    }
    return lider;
}

// --- troops and villages handed over ---

void CEstrategiaEscaramuza::RecibirTropas(const std::vector<int32_t>& tropas) {
    CGestorTropasIA* gestor = DarGestorTropas();
    if (!gestor) {
        return;
    }
    for (int32_t id : tropas) {
        // Everyone is first assigned without an objective; the two passes below then move scouts
        // and centurions to theirs, so they must come after.
        gestor->AsignarTropa(id, nullptr, false);
    }
    TomarExploradores(tropas);
    TomarCenturiones(tropas);
}

void CEstrategiaEscaramuza::TomarExploradores(const std::vector<int32_t>& tropas) {
    CObjetivo* exploracion = nullptr;
    for (CObjetivo* objetivo : DarObjetivos()) {
        if (objetivo->GetTipo() == OBJETIVO_EXPLORACION) {
            exploracion = objetivo;
            // The first exploration objective in the list takes the scouts. Without one they stay
            // unassigned, free for a later round.
            break;
        }
    }
    if (!exploracion) {
        return;
    }
    for (int32_t id : tropas) {
        if (EsTropaExplorador(DarTropa(DarMundo(), id), DarCerebro())) {
            // The manager is not tested here because RecibirTropas has already returned when there
            // is none.
            DarGestorTropas()->AsignarTropa(id, exploracion, false);
            (void)exploracion->AnyadirTropa(id, nullptr);
        }
    }
}

void CEstrategiaEscaramuza::TomarCenturiones(const std::vector<int32_t>& tropas) {
    CMemoriaIA* memoria = DarMemoria();
    for (int32_t id : tropas) {
        const CTropa* tropa = DarTropa(DarMundo(), id);
        if (!memoria || !EsTropaCenturion(tropa, DarCerebro())) {
            continue;
        }
        CEnte* ente = DarMundo()->DarTablaEntes().BuscarHandle(tropa->DarEstructuraAsignada());
        const CEstructura* estructura = ente ? ente->ComoEstructura() : nullptr;
        // The centurion's village must still stand and be known to the memory; otherwise the troop
        // keeps the plain assignment it got in RecibirTropas.
        CElementoMemoria* elemento =
            estructura && estructura->DarVida() > 0 ? memoria->DarElemento(ente->DarHandle())
                                                    : nullptr;
        if (!elemento) {
            continue;
        }
        // An existing conquest gains the troop instead of a rival. Two centurions of one unclaimed
        // village thus share it: the first creates the conquest and its claim, the second finds
        // that claim.
        if (CObjetivo* conquista = elemento->DarReclamoDeTipo(OBJETIVO_CONQUISTA_PUEBLO2)) {
            DarGestorTropas()->AsignarTropa(id, conquista, false);
            (void)conquista->AnyadirTropa(id, nullptr);
        } else {
            ConquistarPuebloRecibido(elemento, id);
        }
    }
}

// A village already held keeps its conquest: a second one would fight the first over the
// same troops and claim.
void CEstrategiaEscaramuza::RecibirEstructuras(const std::vector<CEstructura*>& estructuras) {
    CMemoriaIA* memoria = DarMemoria();
    if (!memoria) {
        return;
    }
    for (const CEstructura* estructura : estructuras) {
        if (!estructura || estructura->DarTipoEstructura() != PUEBLO) {
            continue;
        }
        CElementoMemoria* elemento = memoria->DarElemento(estructura->DarHandle());
        if (elemento && !elemento->TieneReclamoDeTipo(OBJETIVO_CONQUISTA_PUEBLO2)) {
            // The -1 means that no troop comes with the village.
            ConquistarPuebloRecibido(elemento, -1);
        }
    }
}

void CEstrategiaEscaramuza::ConquistarPuebloRecibido(CElementoMemoria* elemento,
                                                     int32_t idTropa) {
    CObjetivo* conquista = CrearConquistaPueblo(DarCerebro(), elemento->DarIdEstructura());
    // When no conquest can be created nothing has been changed yet, so leaving here needs no
    // undoing.
    if (!conquista) {
        return;
    }
    DarCerebro()->AnyadirObjetivo(conquista);
    // The troop joins ahead of Preparar and Comenzar, so the conquest does not start without it.
    if (idTropa >= 0) {
        DarGestorTropas()->AsignarTropa(idTropa, conquista, false);
        (void)conquista->AnyadirTropa(idTropa, nullptr);
    }
    AnyadirObjetivo(conquista, false);
    conquista->Preparar();
    conquista->Comenzar();
}

// --- save and load ---

int CEstrategiaEscaramuza::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    // Saving and loading share one fixed order: base, countdown, presence of the rules, the rules,
    // active flag, mode. Moving a field makes existing records unreadable.
    int resultado = CEstrategia::Serializar(archivo, contexto);
    SerializarSiOk32(archivo, contexto, &resultado, &cuentaAtras);
    bool conReglas = reglas != nullptr;
    if (resultado == 0 && archivo->SerializarBool(&conReglas) != 0) {
        resultado = 1;
    }
    if (resultado == 0 && conReglas) {
        // A load reuses the set Init made and creates one when there is none.
        if (!archivo->Escribiendo() && !reglas) {
            reglas = new CReglasEscaramuza;
        }
        resultado = reglas->Serializar(archivo, contexto);
    }
    if (resultado == 0 && archivo->SerializarBool(&reglasActivas) != 0) {
        resultado = 1;
    }
    SerializarSiOk32(archivo, contexto, &resultado, &modo);
    return resultado;
}
