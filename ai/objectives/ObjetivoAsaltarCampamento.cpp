/*
 * Assaults a camp in timed waves, driving a village conquest objective that it creates in Preparar
 * and afterwards finds by id. Troops it receives wait under holding tactics; a wave chooses from
 * them and from the troop manager's reserve, nearest first, and Entregar lists the chosen troops
 * both in the conquest and here. When the conquest settles, the waves become plain reinforcements
 * and the camp is registered for training. Init must come first, then Preparar, then Comenzar,
 * which opens the attacking state that Update works through. Script parameters adjust the period,
 * power, route points, zone and special troops of the waves.
 */
#include "ai/objectives/ObjetivoAsaltarCampamento.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <strings.h>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/DatosIAMapa.h"
#include "ai/analysis/DatosIAMision.h"
#include "ai/analysis/ListasTropas.h"
#include "ai/groups/ListaRegistros.h"
#include "ai/groups/MovimientoGrupo.h"
#include "ai/objectives/ObjetivoConquistaPueblo2.h"
#include "ai/objectives/ObjetivoTacticaScript.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/Estrategia.h"
#include "ai/strategies/GestorTropasIA.h"
#include "ai/strategies/MemoriaIA.h"
#include "ai/strategies/RegistroGrupos.h"
#include "ai/strategies/ReservaTropas.h"
#include "ai/tactics/ParametrosIA.h"
#include "ai/tactics/TacticaMantenerPosicion.h"
#include "base/Archivo.h"
#include "base/Geometria.h"
#include "base/Texto.h"
#include "orders/Aleatorio.h"
#include "script/ValorScript.h"
#include "structures/Estructura.h"
#include "troops/Tropa.h"
#include "world/ContextoSerializacion.h"
#include "world/ListaZonas.h"
#include "world/Mundo.h"

namespace {

// Converts the script's TiempoParaAtaque into the tick count that siguienteOleada is built from.
constexpr int32_t kPasosPorSegundo = 15;
// A troop nearer than this (squared) to a holding tactic waits with it.
constexpr float kDistancia2Mantener = 100.0f;
// Route points removed by the script match within this on each coordinate.
constexpr float kToleranciaPuntoRuta = 0.000001f;
// Draws of an approach kind before a wave settles for any troop.
constexpr int kIntentosAproximacion = 5;
constexpr const char* kNoReconocido = "Parametro especificado no reconocido";

// A keyword and a bool as a script passes them, for the settings the objective hands on.
struct TClaveBool {
    // The keyword comes first and the value second, the order SetParam reads them in, so callers
    // pass the pair with a count of 2.
    CValorScript valores[2];
    TClaveBool(const char* clave, bool valor) {
        valores[0].PonerTexto(clave);
        valores[1].PonerBool(valor);
    }
};

// Goes through the virtual SetParam, so the concrete objective's own handling of the keyword
// applies. The answer and the message are discarded.
void PonerClaveBool(CObjetivo* objetivo, const char* clave, bool valor) {
    const TClaveBool parametro(clave, valor);
    char mensaje[64] = {};
    (void)objetivo->SetParam(parametro.valores, 2, mensaje, sizeof(mensaje));
}

// Whether the troop can take the approach of that kind.
bool EncajaAproximacion(const CTropa* tropa, uint32_t tipo) {
    // The combined kind demands both abilities. A kind outside the four fits no troop, which would
    // leave a wave's deTipo list without any troop chosen for its power.
    switch (tipo) {
        case APROXIMACION_CUALQUIERA:
            return true;
        case APROXIMACION_BOSQUE:
            return PuedeEntrarBosqueCerrado(tropa);
        case APROXIMACION_ORILLA:
            return PuedeEntrarOrilla(tropa);
        case APROXIMACION_BOSQUE_ORILLA:
            return PuedeEntrarBosqueCerrado(tropa) && PuedeEntrarOrilla(tropa);
        default:
            return false;
    }
}

// A linear search that keeps the order of the list; a repeated id is ignored.
void AnyadirUnaVez(std::vector<int32_t>* lista, int32_t idTropa) {
    if (std::find(lista->begin(), lista->end(), idTropa) == lista->end()) {
        lista->push_back(idTropa);
    }
}

// The point's cell centre: a route point the script gives stands for its cell.
TVector2D CentroCasillaScript(float x, float z) {
    // For coordinates from 0 up, (12.7, 3.2) becomes (12.5, 3.5). Adding and removing a route
    // point both pass through here, so a script can remove a point by naming any position in the
    // same cell.
    return CrearVector2D(std::trunc(x) + 0.5f, std::trunc(z) + 0.5f);
}

}  // namespace

// Returns string literals, so the caller has nothing to free; a value outside the three states
// gives DESCONOCIDO.
const char* NombreEstadoAsalto(int32_t estado) {
    switch (estado) {
        case E_ASALTO_INIT:
            return "E_INIT";
        case E_ASALTO_ATACANDO:
            return "E_ATACANDO";
        case E_ASALTO_CAMPAMENTO_CONQUISTADO:
            return "E_CAMPAMENTO_CONQUISTADO";
        default:
            return "DESCONOCIDO";
    }
}

CObjetivoAsaltarCampamento::CObjetivoAsaltarCampamento() = default;

// The conquest has to leave the strategy while this class's members still exist. The qualified
// call shows that dispatch stops at this class during destruction; the base destructor then runs
// its own End.
CObjetivoAsaltarCampamento::~CObjetivoAsaltarCampamento() { CObjetivoAsaltarCampamento::End(); }

// Resets only this class's fields; those of the base are reset by CObjetivo::Init. Init uses it
// for a fresh start and Serializar after a failed load. Waves are numbered from 1, and the one
// Preparar sends takes that number.
void CObjetivoAsaltarCampamento::Vaciar() {
    estadoAsalto = E_ASALTO_INIT;
    nombreGrupo[0] = '\0';
    idSubObjetivo = -1;
    siguienteOleada = 0;
    idCampamento = -1;
    periodoOleada = kPeriodoOleadaAsalto;
    potenciaOleada = kPotenciaOleadaAsalto;
    puntoCampamento = CrearVector2D(0.0f, 0.0f);
    nombreGrupoGenerado[0] = '\0';
    puntosRuta.clear();
    zona = nullptr;
    numeroOleada = 1;
    forzadas.clear();
    tropasMantenidas.clear();
    mantenerDefensivo = false;
    tacticasMantener.clear();
}

int CObjetivoAsaltarCampamento::Init(int32_t nuevoCampamento, const char* grupo,
                                     CCerebroIA* nuevoCerebro) {
    // End must run before Vaciar: it finds the previous conquest through idSubObjetivo, which
    // Vaciar sets to -1.
    End();
    Vaciar();
    // Supplies the brain and the world, so the camp lookup below has to come after it.
    const int resultado = CObjetivo::Init(nuevoCerebro);
    // A null group becomes an empty name, which PuedeIr reads as no group restriction. A longer
    // name is cut to the buffer and still terminated.
    std::snprintf(nombreGrupo, sizeof(nombreGrupo), "%s", grupo ? grupo : "");
    idCampamento = nuevoCampamento;
    // When the camp is not standing, puntoCampamento keeps the (0, 0) from Vaciar.
    if (const CEstructura* campamento = BuscarEstructuraViva(DarMundo(), idCampamento)) {
        puntoCampamento = campamento->DarPosicion2D();
    }
    return resultado;
}

void CObjetivoAsaltarCampamento::End() {
    // Only an active objective has a conquest to withdraw and tactics to drop, so calling End
    // before Init or a second time does nothing here.
    if (EstaActivo()) {
        CObjetivoConquistaPueblo2* sub = DarSubObjetivo();
        CEstrategia* estrategia = DarCerebro() ? DarCerebro()->DarEstrategia() : nullptr;
        if (sub && estrategia) {
            estrategia->QuitarObjetivo(sub);
        }
        tacticasMantener.clear();
    }
    CObjetivo::End();
}

// The id is resolved again at every call instead of keeping a pointer, so a conquest that the
// brain no longer finds gives null. The answer is also null before Preparar and for an objective
// of another class; callers have to check it.
CObjetivoConquistaPueblo2* CObjetivoAsaltarCampamento::DarSubObjetivo() const {
    const CCerebroIA* cerebro = DarCerebro();
    CObjetivo* sub = cerebro && idSubObjetivo >= 0 ? cerebro->BuscarObjetivo(idSubObjetivo)
                                                   : nullptr;
    return dynamic_cast<CObjetivoConquistaPueblo2*>(sub);
}

// --- the steps ---

void CObjetivoAsaltarCampamento::Update() {
    // Holding tactics run in every state, including before Comenzar. The wave checks below read
    // DarTicks before the base step runs.
    ActualizarTacticasMantener();
    if (estadoAsalto == E_ASALTO_ATACANDO) {
        PasoAtacando();
    } else if (estadoAsalto == E_ASALTO_CAMPAMENTO_CONQUISTADO) {
        PasoConquistado();
    }
    CObjetivo::Update();
}

void CObjetivoAsaltarCampamento::ActualizarTacticasMantener() {
    for (const auto& tactica : tacticasMantener) {
        tactica->Update();
    }
    // A finished tactic stays while it still has troops, so that TropaQuitada can find them there;
    // it goes once it is also empty.
    std::erase_if(tacticasMantener, [](const auto& tactica) {
        return tactica->HaTerminado() && !tactica->TieneTropas();
    });
}

void CObjetivoAsaltarCampamento::PasoAtacando() {
    CObjetivoConquistaPueblo2* sub = DarSubObjetivo();
    if (!sub) {
        return;
    }
    // Settling ends the attack before the wave check, and siguienteOleada is kept: a wave that was
    // due at tick 600 goes out at tick 600 as a reinforcement from PasoConquistado.
    if (sub->EstaAsentado()) {
        sub->PonerDuenoTactica(DarId());
        estadoAsalto = E_ASALTO_CAMPAMENTO_CONQUISTADO;
        return;
    }
    // The test is for equality, so the next date must lie ahead of the current tick; SetParam
    // therefore never stores a period below 1. With a period of 300, a wave at tick 300 sets the
    // next for 600. A wave that could not be sent also waits a whole period, and a period changed
    // by the script counts from the next wave on.
    if (DarTicks() == siguienteOleada) {
        (void)EnviarOleada(potenciaOleada, false);
        siguienteOleada = DarTicks() + periodoOleada;
    }
}

void CObjetivoAsaltarCampamento::PasoConquistado() {
    CObjetivoConquistaPueblo2* sub = DarSubObjetivo();
    if (!sub) {
        return;
    }
    // The camp trains for this objective while the conquest's garrison holds it.
    CGestorTropasIA* gestor = DarCerebro()->DarGestorTropas();
    // The abandoned question is asked only when the first answer is false, so one step either
    // registers the camp or removes it, never both.
    if (sub->TomarPuebloPropioOcupado()) {
        if (gestor) gestor->RegistrarEstructura(idCampamento, this);
    } else if (sub->TomarPuebloAbandonado()) {
        if (gestor) gestor->DesregistrarEstructura(idCampamento);
    }
    // Keeps the schedule of the attack, but EnviarRefuerzo draws no approach kind and no route.
    if (DarTicks() == siguienteOleada) {
        (void)EnviarRefuerzo(potenciaOleada);
        siguienteOleada = DarTicks() + periodoOleada;
    }
}

void CObjetivoAsaltarCampamento::Preparar() {
    PonerEstado(E_BASE_RUN);
    PonerSubEstado(E_SUB_BASE_RUN);
    CCerebroIA* cerebro = DarCerebro();
    CMemoriaIA* memoria = cerebro ? cerebro->DarMemoria() : nullptr;
    CElementoMemoria* elemento = memoria ? memoria->DarElemento(idCampamento) : nullptr;
    CEstrategia* estrategia = cerebro ? cerebro->DarEstrategia() : nullptr;
    auto nueva = std::make_unique<CObjetivoConquistaPueblo2>();
    // Without a memory element for the camp, without a strategy, or when Init fails, the
    // unique_ptr deletes the new conquest and idSubObjetivo stays as it was. With no conquest to
    // find, the wave steps do nothing.
    if (elemento && estrategia && nueva->Init(elemento, cerebro, nullptr, false) == 0) {
        // The strategy updates a script's objective but never removes it or makes it retreat.
        nueva->PonerCreadoPorScript(true);
        PonerClaveBool(nueva.get(), "PuedeRetirarse", false);
        // Stored before the first wave goes out, because EnviarOleada reaches the conquest through
        // this id.
        idSubObjetivo = nueva->DarId();
        // Ownership leaves the unique_ptr here and the strategy takes the conquest over on the
        // next line; sub is only borrowed from then on.
        CObjetivoConquistaPueblo2* sub = nueva.release();
        estrategia->AnyadirObjetivo(sub, true);
        (void)EnviarOleada(potenciaOleada, true);
        // Runs after the first wave has been handed over, so the conquest prepares itself with its
        // troops already in its list.
        sub->Preparar();
        // This objective, not the conquest, registers the camp for training once it is held.
        PonerClaveBool(sub, "GenerarTropas", false);
    }
    // The wave sent above counts as the first, so the next is due a full period from now. The date
    // is set even when no conquest was created.
    siguienteOleada = periodoOleada + DarTicks();
}

void CObjetivoAsaltarCampamento::Comenzar() {
    if (CObjetivoConquistaPueblo2* sub = DarSubObjetivo()) {
        sub->Comenzar();
    }
    for (const auto& tactica : tacticasMantener) {
        (void)tactica->Start();
    }
    // Until this point Update runs only the holding tactics and the base step; waves and the
    // settled check start with this state.
    estadoAsalto = E_ASALTO_ATACANDO;
}

// --- waves ---

const TDatosIAPueblo* CObjetivoAsaltarCampamento::DarDatosCampamento() const {
    // Null as soon as the world, its mission data or the map data is absent;
    // ElegirTipoAproximacion then settles for any approach.
    const CDatosIAMision* datosIA = DarMundo() ? DarMundo()->DarDatosIA() : nullptr;
    const CDatosIAMapa* datosMapa = datosIA ? datosIA->DarDatosMapa() : nullptr;
    return datosMapa ? datosMapa->DarDatosPueblo(idCampamento) : nullptr;
}

uint32_t CObjetivoAsaltarCampamento::ElegirTipoAproximacion() const {
    const TDatosIAPueblo* datos = DarDatosCampamento();
    if (!datos) {
        return APROXIMACION_CUALQUIERA;
    }
    // By draw 0 to 4: the kind and the record's access list it needs (-1 none).
    struct TTipoSorteado {
        uint32_t tipo;
        int lista;
    };
    // The combined kind fills two of the five entries, which doubles its share of the draws.
    static constexpr TTipoSorteado kSorteo[] = {{APROXIMACION_CUALQUIERA, -1},
                                                {APROXIMACION_BOSQUE, 1},
                                                {APROXIMACION_ORILLA, 2},
                                                {APROXIMACION_BOSQUE_ORILLA, 3},
                                                {APROXIMACION_BOSQUE_ORILLA, 3}};
    for (int intento = 0; intento < kIntentosAproximacion; ++intento) {
        const TTipoSorteado& sorteado = kSorteo[AleatorioEntero(4)];
        // Entry 0 needs no list and ends the draw at once. A terrain kind is taken only when the
        // camp's record has an entry in its list: a draw of 2 with ternas[2] empty is drawn again,
        // up to kIntentosAproximacion times in all.
        if (sorteado.lista < 0 || !datos->ternas[sorteado.lista].empty()) {
            return sorteado.tipo;
        }
    }
    return APROXIMACION_CUALQUIERA;
}

bool CObjetivoAsaltarCampamento::ElegirPuntoRuta(TVector2D* punto) const {
    // With no route points punto is left untouched, and the caller passes on a null route.
    if (puntosRuta.empty()) {
        return false;
    }
    // The draw is clamped to the last index so that a result equal to numero stays inside the
    // list: with three points, a draw of 3 takes index 2.
    const int32_t numero = int32_t(puntosRuta.size());
    *punto = puntosRuta[size_t(std::min(AleatorioEntero(numero), numero - 1))];
    return true;
}

// Decides whether a troop may join a wave: it must live, not be in the conquest already, stand
// inside the zone if one is set, and belong to the named group if one was given.
bool CObjetivoAsaltarCampamento::PuedeIr(int32_t idTropa) const {
    CMundo* mundo = DarMundo();
    const CTropa* tropa = BuscarTropaViva(mundo, idTropa);
    if (!tropa) {
        return false;
    }
    const CObjetivoConquistaPueblo2* sub = DarSubObjetivo();
    // A troop that is already attacking would otherwise be chosen again and count towards the
    // power of the new wave.
    if (sub && sub->ContieneTropa(idTropa)) {
        return false;
    }
    // Tests where the troop stands now, so one refused for this wave can qualify for a later one
    // after moving.
    if (zona && !zona->Contiene(tropa->DarPosicion2D())) {
        return false;
    }
    if (nombreGrupo[0] == '\0') {
        return true;
    }
    CDatosIAMision* datos = mundo->DarDatosIA();
    const TGrupoTropas* grupo = datos ? datos->DarRegistroGrupos().BuscarGrupo(nombreGrupo)
                                      : nullptr;
    // A group name that the registry does not know admits no troop at all, unlike an empty name,
    // which admits any.
    return grupo && grupo->tropas.Buscar(idTropa);
}

void CObjetivoAsaltarCampamento::Candidatos(const TVector2D& punto,
                                            CLista<int32_t>* lista) const {
    CLista<int32_t> reunidas;
    if (CGestorTropasIA* gestor = DarCerebro() ? DarCerebro()->DarGestorTropas() : nullptr) {
        // Troops other camp assaults hold are theirs to send.
        static const std::vector<int32_t> kExcluidos{OBJETIVO_ASALTAR_CAMPAMENTO};
        CReservaTropas reserva;
        gestor->ConstruirReserva(&reserva, &kExcluidos);
        // The ids are copied out before the reserve is ended.
        reserva.DarTropas(&reunidas);
        reserva.End();
    }
    // This objective's waiting troops are added separately from the reserve; the search keeps one
    // that is in both from being listed twice.
    for (int32_t idTropa : tropasMantenidas) {
        if (!reunidas.Buscar(idTropa)) {
            reunidas.Anyadir(idTropa);
        }
    }
    lista->Vaciar();
    for (const auto* nodo = reunidas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (PuedeIr(nodo->elemento)) {
            lista->Anyadir(nodo->elemento);
        }
    }
    // The order matters: SeleccionarOleada walks from the head and stops when it has enough power,
    // so sorting is what makes the nearest troops go.
    OrdenarTropasPorDistancia(lista, DarMundo(), punto);
}

void CObjetivoAsaltarCampamento::SeleccionarOleada(int32_t potencia, uint32_t tipo,
                                                   const TVector2D* ruta,
                                                   TSeleccionOleada* seleccion) const {
    *seleccion = TSeleccionOleada{};
    // Looks for the special troops that the script asked for in the wave about to leave.
    const auto forzada = std::find_if(forzadas.begin(), forzadas.end(), [this](const auto& f) {
        return f.oleada == numeroOleada;
    });
    // Works on a copy, because the flags are cleared as troops are found while the stored entry
    // has to stay as the script set it.
    TSeleccionForzada pendiente = forzada != forzadas.end() ? *forzada : TSeleccionForzada{};
    CLista<int32_t> candidatos;
    // Distances count from the route point when the wave has one, otherwise from the camp.
    Candidatos(ruta ? *ruta : puntoCampamento, &candidatos);
    CMundo* mundo = DarMundo();
    for (const auto* nodo = candidatos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        // Two selections grow in one walk: todas takes any troop, deTipo only those that fit the
        // approach. For a power of 10 and troops of 6 (unfit), 5 and 7 (both fit), todas ends with
        // 6 and 5, power 11, and deTipo with 5 and 7, power 12. The last troop added may push a
        // sum past the target.
        if (seleccion->potenciaTodas >= potencia && seleccion->potenciaTipo >= potencia) {
            break;
        }
        const CTropa* tropa = BuscarTropaViva(mundo, nodo->elemento);
        const int32_t potenciaTropa = tropa ? PotenciaTropa(tropa) : 0;
        // Troops that are dead or without power would lengthen the lists without bringing the sums
        // nearer to the target.
        if (potenciaTropa < 1) {
            continue;
        }
        if (seleccion->potenciaTodas < potencia) {
            seleccion->todas.push_back(nodo->elemento);
            seleccion->potenciaTodas += potenciaTropa;
        }
        if (seleccion->potenciaTipo < potencia && EncajaAproximacion(tropa, tipo)) {
            seleccion->deTipo.push_back(nodo->elemento);
            seleccion->potenciaTipo += potenciaTropa;
        }
    }
    if (forzada == forzadas.end()) {
        return;
    }
    // Each special kind asked for takes its nearest troop, at no cost in power; a troop the
    // power walk chose already is not listed twice.
    const CCerebroIA* cerebro = DarCerebro();
    // Starts again from the head, so that a special troop farther away than the point where the
    // power walk stopped can still be found.
    for (const auto* nodo = candidatos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CTropa* tropa = BuscarTropaViva(mundo, nodo->elemento);
        if (!tropa) {
            continue;
        }
        // A troop answers to one kind only, tested in the order centurion, medic, explorer: one
        // that passes the centurion test is not considered for the other two.
        bool* pedida = EsTropaCenturion(tropa, cerebro) ? &pendiente.centurion
                       : EsTropaMedico(tropa, cerebro)  ? &pendiente.medico
                       : EsTropaExplorador(tropa, cerebro) ? &pendiente.explorador
                                                           : nullptr;
        if (pedida && *pedida) {
            *pedida = false;
            // Goes into both lists because EnviarOleada decides later which one is sent. The
            // approach is not checked for it, and the power sums stay unchanged.
            AnyadirUnaVez(&seleccion->todas, nodo->elemento);
            AnyadirUnaVez(&seleccion->deTipo, nodo->elemento);
        }
    }
}

// Returns the power sent, not counting special troops added on top, or -1 when there is no
// conquest or it refuses the group.
int32_t CObjetivoAsaltarCampamento::EnviarOleada(int32_t potencia, bool primera) {
    const uint32_t tipo = ElegirTipoAproximacion();
    TVector2D punto{};
    const TVector2D* ruta = ElegirPuntoRuta(&punto) ? &punto : nullptr;
    TSeleccionOleada seleccion;
    SeleccionarOleada(potencia, tipo, ruta, &seleccion);
    CObjetivoConquistaPueblo2* sub = DarSubObjetivo();
    if (!sub) {
        return -1;
    }
    const std::vector<int32_t>* elegidas = &seleccion.todas;
    int32_t enviada = seleccion.potenciaTodas;
    // The first wave simply joins the conquest, before the conquest's own Preparar; later waves
    // must be accepted as a group of their own, with an approach kind and a route.
    if (!primera) {
        // Tries the troops that fit the drawn approach first. If the conquest refuses them, the
        // unrestricted selection is offered with any approach; when the drawn kind was already the
        // unrestricted one, there is no second try.
        if (sub->AnyadirGrupoConquista(seleccion.deTipo, tipo, ruta)) {
            elegidas = &seleccion.deTipo;
            enviada = seleccion.potenciaTipo;
        } else if (tipo == APROXIMACION_CUALQUIERA ||
                   !sub->AnyadirGrupoConquista(seleccion.todas, APROXIMACION_CUALQUIERA, ruta)) {
            return -1;
        }
    }
    // Advances only for a wave that really leaves. After a refusal the number stays, so special
    // troops asked for that wave are looked for again at the next attempt.
    numeroOleada++;
    Entregar(*elegidas, sub);
    return enviada;
}

// Nearest troops by distance to the camp, added to the conquest without forming a group. The
// unrestricted kind fits every troop, so todas and deTipo come out the same and either would do.
// numeroOleada does not advance here.
int32_t CObjetivoAsaltarCampamento::EnviarRefuerzo(int32_t potencia) {
    TSeleccionOleada seleccion;
    SeleccionarOleada(potencia, APROXIMACION_CUALQUIERA, nullptr, &seleccion);
    CObjetivoConquistaPueblo2* sub = DarSubObjetivo();
    if (!sub) {
        return -1;
    }
    Entregar(seleccion.todas, sub);
    return seleccion.potenciaTodas;
}

void CObjetivoAsaltarCampamento::Entregar(const std::vector<int32_t>& tropas,
                                          CObjetivoConquistaPueblo2* sub) {
    // The conquest receives the troops first; from here on they are in its list as well as on
    // their way into this one.
    sub->AnyadirTropas(tropas);
    // While the troops change hands, one leaving this objective only leaves its holding tactic.
    // They join this objective's list before the troop manager takes them from their holders: a
    // held troop leaving would otherwise empty the list for a moment and abort the objective.
    entregando = true;
    for (int32_t idTropa : tropas) {
        (void)AnyadirTropa(idTropa, nullptr);
    }
    if (CGestorTropasIA* gestor = DarCerebro()->DarGestorTropas()) {
        gestor->ReasignarTropas(tropas, this);
    }
    // A held troop the manager had no record of is still listed twice and still held.
    for (int32_t idTropa : tropas) {
        // A waiting troop is listed once, then twice after AnyadirTropa. Taking it from its
        // holder, which is this objective, brings it back to one. A count still at 2 means that
        // did not happen, so QuitarTropa does it here and TropaQuitada takes it out of its holding
        // tactic.
        if (std::count(DarTropas().begin(), DarTropas().end(), idTropa) > 1) {
            QuitarTropa(idTropa);
        }
    }
    // Cleared only after the duplicates are gone: with the flag down, TropaQuitada could pass the
    // removal on to the conquest, which has just received the troop.
    entregando = false;
}

// --- troops ---

bool CObjetivoAsaltarCampamento::TropaAnyadida(int32_t idTropa, const TRolTropa* /*rol*/) {
    // During Entregar the troop is bound for the conquest, so it is accepted without a holding
    // tactic and without entering tropasMantenidas.
    const CTropa* tropa = entregando ? nullptr : BuscarTropaViva(DarMundo(), idTropa);
    if (!tropa) {
        return true;
    }
    const TVector2D posicion = tropa->DarPosicion2D();
    const auto cercana =
        std::find_if(tacticasMantener.begin(), tacticasMantener.end(), [&](const auto& tactica) {
            // The limit is squared, so troops within 10 units share a tactic: offsets of 6 and 7
            // give 85 and join, offsets of 8 and 7 give 113 and start a new one.
            return DistanciaPlano2(tactica->GetPosicion(), posicion) < kDistancia2Mantener;
        });
    if (cercana != tacticasMantener.end()) {
        (*cercana)->AddTropa(idTropa, nullptr);
    } else {
        auto tactica = std::make_unique<CTacticaMantenerPosicion>();
        // If the tactic cannot be initialised it is dropped, but the troop is still recorded as
        // waiting below and so remains a candidate for waves.
        if (tactica->Init(DarCerebro(), nullptr, 0, mantenerDefensivo) == 0) {
            tactica->AddTropa(idTropa, nullptr);
            (void)tactica->Start();
            if (mantenerDefensivo) {
                tactica->PonerActitudDefensiva(true);
            }
            tacticasMantener.push_back(std::move(tactica));
        }
    }
    // This list is what Candidatos draws on and what ListarTropasLibres offers; it is kept apart
    // from the base's troop list, which also contains troops already sent.
    tropasMantenidas.push_back(idTropa);
    return true;
}

void CObjetivoAsaltarCampamento::TropaQuitada(int32_t idTropa) {
    // Leaving the waiting list also happens during Entregar, so a troop sent in a wave is no
    // longer offered as one that waits here.
    const auto mantenida = std::find(tropasMantenidas.begin(), tropasMantenidas.end(), idTropa);
    if (mantenida != tropasMantenidas.end()) {
        tropasMantenidas.erase(mantenida);
    }
    for (const auto& tactica : tacticasMantener) {
        // TropaAnyadida puts a troop into a single tactic, so the search ends at the first one
        // that has it, and the conquest is not involved.
        if (tactica->ContieneTropa(idTropa)) {
            (void)tactica->QuitarTropa(idTropa);
            return;
        }
    }
    // A troop sent in a wave; the conquest is not asked about troops it never had, which
    // would abort it with an empty list.
    CObjetivoConquistaPueblo2* sub = entregando ? nullptr : DarSubObjetivo();
    if (sub && sub->ContieneTropa(idTropa)) {
        sub->QuitarTropa(idTropa);
    }
}

void CObjetivoAsaltarCampamento::RecibirTropa(int32_t idTropa) {
    CMundo* mundo = DarMundo();
    CTropa* tropa = BuscarTropaViva(mundo, idTropa);
    // The troop enters the script's group before it joins the objective. If that name equals
    // nombreGrupo, troops delivered by the manager pass the group test in PuedeIr and can leave
    // with a wave.
    if (tropa && nombreGrupoGenerado[0] != '\0' && mundo->DarDatosIA()) {
        mundo->DarDatosIA()->DarRegistroGrupos().PonerTropaEnGrupo(tropa, nombreGrupoGenerado);
    }
    CObjetivo::RecibirTropa(idTropa);
}

void CObjetivoAsaltarCampamento::ListarTropasLibres(std::vector<TTropaLibreListada>* lista) {
    lista->clear();
    // Once the camp is held, the conquest alone decides what can be spared, and troops waiting
    // here are not listed.
    if (estadoAsalto == E_ASALTO_CAMPAMENTO_CONQUISTADO) {
        if (CObjetivoConquistaPueblo2* sub = DarSubObjetivo()) {
            sub->ListarTropasLibres(lista);
        }
        return;
    }
    if (estadoAsalto != E_ASALTO_INIT && estadoAsalto != E_ASALTO_ATACANDO) {
        return;
    }
    // Before that only the waiting troops are offered, not those already sent. They all carry the
    // value 0, and lower values are given up first.
    for (int32_t idTropa : tropasMantenidas) {
        if (CTropa* tropa = BuscarTropaViva(DarMundo(), idTropa)) {
            lista->push_back({tropa, 0.0f});
        }
    }
}

// --- script parameters ---

void CObjetivoAsaltarCampamento::PonerPuedePedirRefuerzos(bool valor) {
    // The base version is called by its qualified name: the virtual SetParam would come straight
    // back to this method and never end. The conquest, when there is one, gets the same setting.
    const TClaveBool parametro("PuedePedirRefuerzos", valor);
    char mensaje[64] = {};
    (void)CObjetivo::SetParam(parametro.valores, 2, mensaje, sizeof(mensaje));
    if (CObjetivoConquistaPueblo2* sub = DarSubObjetivo()) {
        (void)sub->SetParam(parametro.valores, 2, mensaje, sizeof(mensaje));
    }
}

// Keeps forzadas in ascending wave order with one entry per wave: with entries for 2 and 5, asking
// for 4 inserts before 5 and gives 2, 4, 5. The reference holds only until the next insertion,
// which may move the vector's contents.
TSeleccionForzada& CObjetivoAsaltarCampamento::SeleccionDeOleada(int32_t oleada) {
    const auto despues = std::find_if(forzadas.begin(), forzadas.end(),
                                      [oleada](const auto& f) { return f.oleada >= oleada; });
    if (despues != forzadas.end() && despues->oleada == oleada) {
        return *despues;
    }
    TSeleccionForzada nueva;
    nueva.oleada = oleada;
    return *forzadas.insert(despues, nueva);
}

int CObjetivoAsaltarCampamento::SetParamForzada(const CValorScript* valores, int cuenta,
                                                char* mensaje, size_t tamMensaje) {
    // The caller has already stepped past the keyword, so the class name comes first and at least
    // one wave number must follow.
    if (cuenta < 2 || valores[0].DarTipo() != SCRIPT_STRING) {
        return ParametrosIncorrectos(mensaje, tamMensaje);
    }
    const char* clase = valores[0].DarTexto();
    using TBandera = bool TSeleccionForzada::*;
    // A pointer to member picks the flag, so a single loop serves the three classes. The names are
    // compared with case.
    const TBandera bandera =
        std::strcmp(clase, "MEDICO") == 0       ? &TSeleccionForzada::medico
        : std::strcmp(clase, "CENTURION") == 0  ? &TSeleccionForzada::centurion
        : std::strcmp(clase, "EXPLORADOR") == 0 ? &TSeleccionForzada::explorador
                                                : nullptr;
    if (!bandera) {
        return ParametrosIncorrectos(mensaje, tamMensaje);
    }
    // With MEDICO, 2, 4 the medic flag is set for waves 2 and 4. Numbers are applied as they are
    // read, so those before a value of another type stay set although an error is answered.
    for (int i = 1; i < cuenta; ++i) {
        if (valores[i].DarTipo() != SCRIPT_FLOAT) {
            return ParametrosIncorrectos(mensaje, tamMensaje);
        }
        SeleccionDeOleada(TruncarFloatScript(valores[i].DarFloat())).*bandera = true;
    }
    return 0;
}

int CObjetivoAsaltarCampamento::SetParam(const CValorScript* valores, int cuenta, char* mensaje,
                                         size_t tamMensaje) {
    // No values, or a first value that is not a string, gives an empty keyword, which matches
    // nothing and ends as not recognised.
    const char* clave = cuenta > 0 && valores[0].DarTipo() == SCRIPT_STRING ? valores[0].DarTexto()
                                                                          : "";
    const CValorScript* valor = cuenta > 1 ? &valores[1] : nullptr;
    // The first three keywords must match in case; those in kClaves are compared without regard to
    // it.
    const auto es = [clave](const char* nombre) { return std::strcmp(clave, nombre) == 0; };
    const auto esSinCaso = [clave](const char* nombre) { return strcasecmp(clave, nombre) == 0; };
    const bool esBool = valor && valor->DarTipo() == SCRIPT_BOOL;
    if (es("PuedePedirRefuerzos")) {
        // A value that is not a bool is ignored and still answers 0, unlike MantenerDefensivo,
        // which answers an error.
        if (esBool) PonerPuedePedirRefuerzos(valor->DarBool());
        return 0;
    }
    if (es("MantenerDefensivo")) {
        if (!esBool) {
            return ParametrosIncorrectos(mensaje, tamMensaje);
        }
        mantenerDefensivo = valor->DarBool();
        // Changes the tactics that already exist; those created later read the field in
        // TropaAnyadida.
        for (const auto& tactica : tacticasMantener) {
            tactica->PonerDefensivo(mantenerDefensivo);
            tactica->PonerActitudDefensiva(mantenerDefensivo);
        }
        return 0;
    }
    if (es("FuerzaTropasASeleccionar")) {
        return SetParamForzada(valores + 1, cuenta - 1, mensaje, tamMensaje);
    }
    static constexpr const char* kClaves[] = {"TiempoParaAtaque",     "PotenciaAtaque",
                                              "NombreGrupoGenerado",  "PonMiZonaLogica",
                                              "PonPuntoPosibleRuta", "QuitaPuntoPosibleRuta"};
    // A known keyword without a value is answered in the same way as an unknown one.
    if (!valor || std::none_of(std::begin(kClaves), std::end(kClaves), esSinCaso)) {
        return ErrorMensajeIA(mensaje, tamMensaje, kNoReconocido);
    }
    const bool esNumero = valor->DarTipo() == SCRIPT_FLOAT;
    const bool esTexto = valor->DarTipo() == SCRIPT_STRING;
    const float numero = esNumero ? valor->DarFloat() : 0.0f;
    // A route point needs two numbers after the keyword. A known keyword whose values have the
    // wrong type matches no branch below, changes nothing and answers 0.
    const bool esPunto = esNumero && cuenta > 2 && valores[2].DarTipo() == SCRIPT_FLOAT;
    if (esSinCaso("TiempoParaAtaque") && esNumero) {
        // A value of 20 gives 300 ticks; 0.05 gives 0.75, which is cut to 0 and replaced by the
        // default, keeping the next wave's date ahead of the current tick.
        const int32_t pasos = TruncarFloatScript(numero * float(kPasosPorSegundo));
        periodoOleada = pasos < 1 ? kPeriodoOleadaAsalto : pasos;
    } else if (esSinCaso("PotenciaAtaque") && esNumero) {
        const int32_t potencia = TruncarFloatScript(numero);
        potenciaOleada = potencia < 1 ? kPotenciaOleadaAsalto : potencia;
    } else if (esSinCaso("NombreGrupoGenerado") && esTexto) {
        return PonerNombreGrupoGenerado(valor->DarTexto(), mensaje, tamMensaje);
    } else if (esSinCaso("PonMiZonaLogica") && esTexto && DarMundo()) {
        // A name that is not in the list leaves the earlier zone in force. The pointer belongs to
        // the world's zone list and is only borrowed.
        if (const TEntradaZona* entrada =
                DarMundo()->DarListaZonas().BuscarPorNombre(valor->DarTexto())) {
            zona = entrada->zona;
        }
    } else if (esSinCaso("PonPuntoPosibleRuta") && esPunto) {
        // Repeated points are kept, so giving the same cell twice doubles its share in
        // ElegirPuntoRuta.
        puntosRuta.push_back(CentroCasillaScript(numero, valores[2].DarFloat()));
    } else if (esSinCaso("QuitaPuntoPosibleRuta") && esPunto) {
        const TVector2D punto = CentroCasillaScript(numero, valores[2].DarFloat());
        // Only the first match is removed; a cell added twice has to be removed twice.
        const auto igual = std::find_if(puntosRuta.begin(), puntosRuta.end(), [&](const auto& p) {
            return std::fabs(p.x - punto.x) < kToleranciaPuntoRuta &&
                   std::fabs(p.z - punto.z) < kToleranciaPuntoRuta;
        });
        if (igual != puntosRuta.end()) {
            puntosRuta.erase(igual);
        }
    }
    return 0;
}

// A name cut to the room would name another group, or none: it is refused whole.
int CObjetivoAsaltarCampamento::PonerNombreGrupoGenerado(const char* nombre, char* mensaje,
                                                         size_t tamMensaje) {
    // A null name counts as empty, which makes RecibirTropa stop assigning a group.
    const std::string_view texto = nombre ? nombre : "";
    // A name as long as the buffer is refused too, since the terminator needs the last byte.
    if (texto.size() >= sizeof(nombreGrupoGenerado)) {
        return ErrorMensajeIA(mensaje, tamMensaje, "NombreGrupoGenerado: nombre demasiado largo");
    }
    CopiarTextoCortado(nombreGrupoGenerado, sizeof(nombreGrupoGenerado), texto);
    return 0;
}

// --- save and load ---

int CObjetivoAsaltarCampamento::SerializarCampos(CArchivo* archivo,
                                                 CContextoSerializacion* contexto) {
    // Saving and loading share this one sequence, so its order is the record's layout. The first
    // error stays in resultado and is what the caller gets.
    int resultado = 0;
    SerializarSiOk32(archivo, contexto, &resultado, &estadoAsalto);
    SerializarSiOk32(archivo, contexto, &resultado, &idSubObjetivo);
    SerializarBloque(archivo, contexto, &resultado, nombreGrupo, kTamNombreGrupoAsalto);
    for (int32_t* campo : {&siguienteOleada, &idCampamento, &periodoOleada, &potenciaOleada}) {
        SerializarSiOk32(archivo, contexto, &resultado, campo);
    }
    SerializarFinitosSiOk(archivo, &resultado, {&puntoCampamento.x, &puntoCampamento.z});
    if (resultado == 0) {
        resultado = SerializarVectorEnteros(archivo, contexto, &tropasMantenidas);
    }
    SerializarBloque(archivo, contexto, &resultado, nombreGrupoGenerado, kTamNombreGrupoAsalto);
    if (resultado == 0) {
        // The 8 is the size of one point in the record, two 32-bit floats.
        resultado =
            SerializarVectorValores(archivo, contexto, &puntosRuta, 8, [&](TVector2D& punto) {
                int r = 0;
                SerializarFinitosSiOk(archivo, &r, {&punto.x, &punto.z});
                return r;
            });
    }
    // Stored as a reference into the world's zone list, which is why Serializar insists on a world
    // before it calls this.
    SerializarRefZona(archivo, contexto, &resultado, &zona, &DarMundo()->DarListaZonas());
    if (resultado == 0) resultado = archivo->SerializarBool(&mantenerDefensivo);
    return resultado;
}

int CObjetivoAsaltarCampamento::SerializarTacticas(CArchivo* archivo,
                                                   CContextoSerializacion* contexto) {
    // Every tactic record holds at least its base fields.
    return SerializarVectorValores(archivo, contexto, &tacticasMantener, 4, [&](auto& tactica) {
        // On loading, the vector holds empty pointers, so the tactic is created before its record
        // is read; on saving it already exists.
        if (!tactica) {
            tactica = std::make_unique<CTacticaMantenerPosicion>();
        }
        return tactica->Serialize(archivo, contexto);
    });
}

int CObjetivoAsaltarCampamento::SerializarForzadas(CArchivo* archivo,
                                                   CContextoSerializacion* contexto) {
    // The 7 is the size of one entry: a 32-bit wave number and three bools of one byte.
    return SerializarVectorValores(
        archivo, contexto, &forzadas, 7, [&](TSeleccionForzada& forzada) {
            int r = 0;
            SerializarSiOk32(archivo, contexto, &r, &forzada.oleada);
            SerializarBoolsSiOk(archivo, &r,
                                {&forzada.medico, &forzada.centurion, &forzada.explorador});
            return r;
        });
}

int CObjetivoAsaltarCampamento::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    // An error in the base record returns before any field of this class has been touched, so
    // nothing needs resetting.
    int resultado = CObjetivo::Serializar(archivo, contexto);
    if (resultado != 0) {
        return resultado;
    }
    if (!DarMundo()) {
        return 1;
    }
    resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) resultado = SerializarCampos(archivo, contexto);
    if (resultado == 0) resultado = SerializarTacticas(archivo, contexto);
    // The wave number sits between the tactics and the forced selections in the record; moving it
    // would misread existing saves.
    SerializarSiOk32(archivo, contexto, &resultado, &numeroOleada);
    if (resultado == 0) resultado = SerializarForzadas(archivo, contexto);
    if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
    // Only a failed load resets the fields; a failed save must leave the running objective as it
    // is.
    if (resultado != 0 && !archivo->Escribiendo()) {
        // Nothing half-read is kept.
        Vaciar();
    }
    return resultado;
}

namespace {
constexpr float kRadioFlechaRuta = 0.3f;
}  // namespace

void CObjetivoAsaltarCampamento::DebugDraw(IRenderContext* contexto) {
    if (CObjetivoConquistaPueblo2* sub = DarSubObjetivo()) {
        sub->DebugDraw(contexto);
    }
    // The arrows turn a degree a tick, so that a frozen AI shows at a glance.
    const float rumbo = static_cast<float>(DarTicks() % 360);
    // Marks the points a wave may draw its route from; with an empty list only the conquest's own
    // view is drawn.
    for (const TVector2D& punto : puntosRuta) {
        DibujarFlechaDebug(contexto, punto, rumbo, kRadioFlechaRuta);
    }
}
