/*
 * Runs several attacks at once from one pool of troops, each attack with its own group and target
 * soldier. AddTropa fills the pool, LanzarAtaque moves troops from it into a new group, and
 * ActualizarAtaque puts them back when that attack ends. Update steps the running attacks before
 * it launches another, so troops freed in a step can be used again in the same step. The list of
 * given troops keeps a troop while it is out fighting; the list of free ones does not. Targets are
 * held as soldier ids and looked up again at each use, because troops can die or change.
 */
#include "ai/tactics/TacticaAtacarTropas.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/DatosIAMision.h"
#include "ai/analysis/ListasTropas.h"
#include "ai/groups/Batallon.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/GestorTropasIA.h"
#include "ai/strategies/ParejaBandos.h"
#include "ai/strategies/RegistroGrupos.h"
#include "base/Archivo.h"
#include "base/Texto.h"
#include "script/ValorScript.h"
#include "structures/Estructura.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"

namespace {

const char kNombreAtacarTropas[] = "CTacticaAtacarTropas";

// Script seconds become AI steps at 15 a second.
constexpr float kPasosPorSegundo = 15.0f;

}  // namespace

CTacticaAtacarTropas::~CTacticaAtacarTropas() { CTacticaAtacarTropas::End(); }

void CTacticaAtacarTropas::End() {
    if (activa) {
        LiberarAtaques();
    }
    CTactica::End();
}

const char* CTacticaAtacarTropas::GetName() const { return kNombreAtacarTropas; }

int CTacticaAtacarTropas::Init(CCerebroIA* nuevoCerebro) {
    const int resultado = CTactica::Init(nuevoCerebro);
    if (resultado != 0) {
        return resultado;
    }
    civilizacion = DarCivilizacion();
    tropas.Vaciar();
    libres.Vaciar();
    objetivos.Vaciar();
    // The attack records and their groups are owned here, so a repeated Init frees them instead of
    // losing them.
    LiberarAtaques();
    intervaloReapuntar = kIntervaloReapuntar;
    periodoAtaque = kPeriodoAtaque;
    potenciaAtaque = kPotenciaAtaque;
    tick = 0;
    // Update raises the tick before comparing it, so the value 1 matches the first step after
    // Init.
    siguienteAtaque = 1;
    siguienteObjetivo = 0;
    grupoAuxiliar[0] = '\0';
    return 0;
}

bool CTacticaAtacarTropas::AnyadirObjetivo(int32_t idEnte) {
    const int32_t primera = PrimeraUnidadDeEnte(mundo, idEnte);
    return primera >= 0 && objetivos.Anyadir(primera) != nullptr;
}

void CTacticaAtacarTropas::GetTropas(CLista<int32_t>* salida) const {
    if (!salida) {
        return;
    }
    salida->Init();
    for (const auto* nodo = tropas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        (void)salida->Anyadir(nodo->elemento);
    }
}

bool CTacticaAtacarTropas::ContieneTropa(int32_t idTropa) const {
    return EstaEnLista(idTropa, &tropas);
}

bool CTacticaAtacarTropas::TieneTropas() const { return HayTropaViva(&tropas, mundo); }

void CTacticaAtacarTropas::AddTropa(int32_t idTropa, void* /*datos*/) {
    // An id without a live troop stops here and enters neither list. A live one goes into both:
    // the given troops and the free ones.
    CTropa* tropa = BuscarTropaViva(mundo, idTropa);
    if (!tropa) {
        return;
    }
    (void)tropa->PonerActitud(true);
    (void)tropas.Anyadir(idTropa);
    (void)libres.Anyadir(idTropa);
    // ReclutarAuxiliares also comes through here, just before a launch. A step that recruits
    // therefore starts its target choice at the head of the list again.
    siguienteObjetivo = 0;
}

bool CTacticaAtacarTropas::Start() {
    estado = E_BASE_RUN;
    subEstado = E_SUB_BASE_RUN;
    return true;
}

int CTacticaAtacarTropas::SetParam(const CValorScript* valores, int cuenta, char* /*mensaje*/,
                                   size_t /*tamMensaje*/) {
    if (!valores || cuenta < 2 || valores[0].DarTipo() != SCRIPT_STRING) {
        return 0;
    }
    const char* clave = valores[0].DarTexto();
    const CValorScript& valor = valores[1];
    if (valor.DarTipo() == SCRIPT_FLOAT &&
        CompararSinMayusculas(clave, "TiempoParaAtaque") == 0) {
        // A value of 20.0 gives 20 * 15 = 300 steps. A result below 1 falls back to the default,
        // which keeps the next launch ahead of the current tick. The new period counts from the
        // next launch on, since the tick already planned is not touched.
        const int32_t periodo = TruncarFloatScript(valor.DarFloat() * kPasosPorSegundo);
        periodoAtaque = periodo < 1 ? kPeriodoAtaque : periodo;
    } else if (valor.DarTipo() == SCRIPT_FLOAT &&
               CompararSinMayusculas(clave, "PotenciaAtaque") == 0) {
        const int32_t potencia = TruncarFloatScript(valor.DarFloat());
        potenciaAtaque = potencia < 1 ? kPotenciaAtaque : potencia;
    } else if (valor.DarTipo() == SCRIPT_STRING &&
               CompararSinMayusculas(clave, "GrupoAuxiliar") == 0) {
        // Cut to what a saved game's text can hold.
        const size_t longitud = std::min(std::strlen(valor.DarTexto()),
                                         size_t(kLongitudMaximaTexto));
        std::memcpy(grupoAuxiliar, valor.DarTexto(), longitud);
        // The terminator lands at index longitud, so kLongitudMaximaTexto has to stay below
        // kTamGrupoAuxiliar.
        grupoAuxiliar[longitud] = '\0';
    }
    return 0;
}

// --- the step ---

void CTacticaAtacarTropas::Update() {
    // The tick advances even while the tactic is not running.
    tick++;
    if (estado != E_BASE_RUN) {
        return;
    }
    auto* nodo = ataques.DarCabeza();
    while (nodo) {
        // The next node is read first, because this one may be removed from the list below.
        auto* siguiente = nodo->siguiente;
        if (ActualizarAtaque(nodo->elemento)) {
            delete nodo->elemento;
            ataques.QuitarNodo(nodo);
        }
        nodo = siguiente;
    }
    // A launch is tried on the planned tick, or on any step with no attack left. With the default
    // period a try on tick 1 plans tick 301; if the last attack ends on tick 120, the next try
    // comes at once and the plan moves to 420. The plan also moves when nothing could be launched.
    if (tick != siguienteAtaque && ataques.DarNumElementos() > 0) {
        return;
    }
    ReclutarAuxiliares();
    LanzarAtaque();
    siguienteAtaque = tick + periodoAtaque;
}

bool CTacticaAtacarTropas::ActualizarAtaque(TAtaqueTropas* ataque) {
    CBatallon* batallon = ataque->batallon;
    // A saved record may come without its group: nothing is left of that attack.
    if (!batallon) {
        return true;
    }
    batallon->Update();
    // The group itself steps on every tick; only the checks below wait for the count. Set to 30,
    // it needs 30 steps to reach 0, and the checks run on the step after that.
    if (ataque->cuentaAtras > 0) {
        ataque->cuentaAtras--;
        return false;
    }
    ataque->cuentaAtras = intervaloReapuntar;
    // A group in combat is left to fight until the next check, even if its own target has died
    // meanwhile.
    if (batallon->EstaCombatiendo()) {
        return false;
    }
    CTropa* objetivo = BuscarTropaViva(mundo, ataque->idTropaObjetivo);
    // The attack goes on only while the target troop lives, the group still has an action to
    // finish and the recorded soldier still belongs to that same troop. If the soldier has passed
    // to another troop, the attack ends here and a later launch can pick him up again through the
    // target list.
    if (objetivo && !batallon->HaTerminadoAccion() &&
        TropaDeUnidadViva(mundo, ataque->idUnidadObjetivo) == objetivo) {
        const TVector2D punto = PuntoAtaque(objetivo, batallon);
        const float desplazamiento2 = punto.Diferencia(ataque->ultimoPuntoAtaque).ModuloCuadrado();
        // The shift is measured from the last point the group was sent to, so slow drift adds up
        // over several checks. A shift of 3 cells gives 9, which is not above the limit, and the
        // group keeps its route; 4 cells give 16 and send it anew.
        if (desplazamiento2 > kDistancia2Reapuntar) {
            ataque->ultimoPuntoAtaque = punto;
            RenovarRestringidas(batallon);
            Mover(batallon, punto);
        }
        return false;
    }
    CLista<int32_t> suyas;
    // The members must be read before LiberarAtaque deletes the group, or their way back to the
    // pool is lost. The record itself is deleted by Update when it sees the true returned here.
    batallon->DarTropas(&suyas, nullptr, 0, 0, 0, 0);
    for (const auto* nodo = suyas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        (void)libres.Anyadir(nodo->elemento);
    }
    batallon->Detener();
    LiberarAtaque(ataque);
    return true;
}

void CTacticaAtacarTropas::LanzarAtaque() {
    int32_t idUnidad = -1;
    CTropa* objetivo = nullptr;
    if (!ElegirObjetivo(&idUnidad, &objetivo)) {
        return;
    }
    const TVector2D posicion = objetivo->DarPosicion2D();
    CLista<int32_t> tomadas;
    (void)SeleccionarTropasPorPotencia(&libres, &tomadas, potenciaAtaque, mundo, &posicion, true,
                                       true);
    // ElegirObjetivo has already moved the turn on, so a later try goes for the following target
    // unless a new troop resets the turn.
    if (tomadas.DarNumElementos() == 0) {
        return;
    }
    auto* ataque = new (std::nothrow) TAtaqueTropas;
    auto* batallon = new (std::nothrow) CBatallon;
    // Adding to the list comes last in this chain, so a failure in any part leaves no record in
    // the list and both objects can be deleted here.
    if (!ataque || !batallon || batallon->Init(mundo, cerebro, civilizacion) != 0 ||
        !ataques.Anyadir(ataque)) {
        // The taken troops stay in the pool for the next try.
        for (const auto* nodo = tomadas.DarCabeza(); nodo; nodo = nodo->siguiente) {
            (void)libres.Anyadir(nodo->elemento);
        }
        delete batallon;
        delete ataque;
        return;
    }
    // The troops go in before the attack point is worked out, because PuntoAtaque looks for the
    // group's first live member.
    batallon->AnyadirTropas(&tomadas);
    RenovarRestringidas(batallon);
    const TVector2D punto = PuntoAtaque(objetivo, batallon);
    Mover(batallon, punto);
    ataque->batallon = batallon;
    ataque->idUnidadObjetivo = idUnidad;
    ataque->idTropaObjetivo = objetivo->DarHandle();
    ataque->cuentaAtras = intervaloReapuntar;
    ataque->ultimoPuntoAtaque = punto;
}

void CTacticaAtacarTropas::PurgarObjetivos() {
    auto* nodo = objetivos.DarCabeza();
    while (nodo) {
        auto* siguiente = nodo->siguiente;
        if (!TropaDeUnidadViva(mundo, nodo->elemento)) {
            objetivos.QuitarNodo(nodo);
        }
        nodo = siguiente;
    }
}

bool CTacticaAtacarTropas::ElegirObjetivo(int32_t* idUnidad, CTropa** tropa) {
    PurgarObjetivos();
    const int32_t total = objetivos.DarNumElementos();
    // The purge may have shortened the list, so a turn that now lies past its end goes back to the
    // first target.
    if (siguienteObjetivo >= total) {
        siguienteObjetivo = 0;
    }
    int32_t numero = 1;
    for (const auto* nodo = objetivos.DarCabeza(); nodo; nodo = nodo->siguiente, numero++) {
        CTropa* suya = TropaDeUnidadViva(mundo, nodo->elemento);
        // The turn counts from 0 and numero from 1. With 3 targets and the turn at 1, the second
        // node is taken and the turn becomes 2; the next choice takes the third node, where 3 >= 3
        // sets the turn back to 0.
        if (numero - 1 >= siguienteObjetivo && suya) {
            siguienteObjetivo = numero >= total ? 0 : numero;
            *idUnidad = nodo->elemento;
            *tropa = suya;
            return true;
        }
    }
    siguienteObjetivo = siguienteObjetivo + 1 >= total ? 0 : siguienteObjetivo + 1;
    return false;
}

TVector2D CTacticaAtacarTropas::PuntoAtaque(const CTropa* objetivo,
                                            const CBatallon* batallon) const {
    // A target assigned to a structure is approached at the structure's entry point, whatever the
    // target's own position.
    if (const CEstructura* estructura = DarEstructuraDeTropa(objetivo, mundo,
                                                             RELACION_ESTRUCTURA_ASIGNADA)) {
        TVector2D entrada;
        estructura->DarPuntoEntrada(&entrada);
        return entrada;
    }
    // Where the group's first live troop reaches the target: a carried target answers through
    // its carrier.
    for (const auto* nodo = batallon->DarMiembros().DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (const CTropa* atacante = batallon->DarTropa(nodo->elemento)) {
            TVector2D punto;
            objetivo->DarPosicion(atacante, &punto, nullptr);
            return punto;
        }
    }
    return objetivo->DarPosicion2D();
}

void CTacticaAtacarTropas::RenovarRestringidas(CBatallon* batallon) const {
    CParejaBandosGrupo* pareja = batallon->DarParametros();
    if (!pareja) {
        return;
    }
    // The list is rebuilt from nothing because soldier counts change between calls: a target troop
    // of 5 is left out now and enters at the first renewal after it is down to 1.
    pareja->VaciarTropasRestringidas();
    for (const auto* nodo = objetivos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CTropa* tropa = TropaDeUnidadViva(mundo, nodo->elemento);
        if (tropa && tropa->DarUnidades().DarNumElementos() == 1) {
            pareja->AnyadirTropaRestringida(tropa->DarHandle());
        }
    }
}

void CTacticaAtacarTropas::Mover(CBatallon* batallon, const TVector2D& punto) const {
    batallon->MoverPorRuta(punto, E_ACTITUD_OFENSIVA);
    batallon->IniciarAccion();
}

void CTacticaAtacarTropas::ReclutarAuxiliares() {
    int32_t potenciaLibre = PotenciaListaHandles(&libres, mundo);
    CDatosIAMision* datos = mundo ? mundo->DarDatosIA() : nullptr;
    CGestorTropasIA* gestor = cerebro ? cerebro->DarGestorTropas() : nullptr;
    // Free power equal to the attack power passes this test, but the loop below then stops before
    // its first recruit. With 5000 wanted, 4200 free and candidates of 500 each, two join (4700,
    // then 5200) and the rest stay where they are.
    if (potenciaAtaque < potenciaLibre || grupoAuxiliar[0] == '\0' || !datos || !gestor) {
        return;
    }
    const TGrupoTropas* grupo = datos->BuscarGrupo(grupoAuxiliar);
    for (const auto* nodo = grupo ? grupo->tropas.DarCabeza() : nullptr;
         nodo && potenciaLibre < potenciaAtaque; nodo = nodo->siguiente) {
        const int32_t id = nodo->elemento;
        CTropa* tropa = BuscarTropaViva(mundo, id);
        // Troops already given to the tactic are skipped even when they are out in an attack, so
        // none is recruited twice.
        if (!tropa || tropas.Buscar(id) || !gestor->PuedeQuitarseTropa(id)) {
            continue;
        }
        AddTropa(id, nullptr);
        gestor->LiberarTropa(id, false);
        potenciaLibre += PotenciaTropa(tropa);
    }
}

void CTacticaAtacarTropas::LiberarAtaque(TAtaqueTropas* ataque) {
    if (ataque->batallon) {
        ataque->batallon->End();
        delete ataque->batallon;
        // The cleared pointer lets a second call on the same record do nothing.
        ataque->batallon = nullptr;
    }
}

void CTacticaAtacarTropas::LiberarAtaques() {
    for (auto* nodo = ataques.DarCabeza(); nodo; nodo = nodo->siguiente) {
        LiberarAtaque(nodo->elemento);
        delete nodo->elemento;
    }
    ataques.Vaciar();
}

// --- the save record ---

int CTacticaAtacarTropas::Serialize(CArchivo* archivo, CContextoSerializacion* contexto) {
    int resultado = CTactica::Serialize(archivo, contexto);
    if (resultado != 0) {
        return resultado;
    }
    // Loading appends records to the attack list, so the current ones are freed first. The
    // civilization is not part of the record and is taken afresh.
    if (!archivo->Escribiendo()) {
        LiberarAtaques();
        civilizacion = DarCivilizacion();
    }
    // The same calls read and write, so their order is the layout of the saved record.
    for (int32_t* campo : {&tick, &siguienteAtaque, &intervaloReapuntar, &periodoAtaque,
                           &potenciaAtaque}) {
        SerializarSiOk32(archivo, contexto, &resultado, campo);
    }
    for (CLista<int32_t>* lista : {&tropas, &libres, &objetivos}) {
        if (resultado == 0) {
            resultado = archivo->SerializarListaEnteros(lista);
        }
    }
    if (resultado == 0) {
        resultado = SerializarAtaques(archivo, contexto);
    }
    SerializarSiOk32(archivo, contexto, &resultado, &siguienteObjetivo);
    if (resultado == 0) {
        resultado = archivo->SerializarTexto(grupoAuxiliar, kTamGrupoAuxiliar);
    }
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}

int CTacticaAtacarTropas::SerializarAtaques(CArchivo* archivo, CContextoSerializacion* contexto) {
    int resultado = 0;
    int32_t numero = ataques.DarNumElementos();
    if (!SerializarCuenta(archivo, &resultado, &numero)) {
        return resultado;
    }
    if (archivo->Escribiendo()) {
        for (auto* nodo = ataques.DarCabeza(); nodo && resultado == 0; nodo = nodo->siguiente) {
            resultado = SerializarAtaque(nodo->elemento, archivo, contexto);
        }
        return resultado;
    }
    // Each record joins the list before its contents are read. If the reading fails halfway, the
    // list still owns it and LiberarAtaques can free it.
    for (int32_t i = 0; i < numero && resultado == 0; i++) {
        auto* ataque = new (std::nothrow) TAtaqueTropas;
        if (!ataque || !ataques.Anyadir(ataque)) {
            delete ataque;
            return 1;
        }
        resultado = SerializarAtaque(ataque, archivo, contexto);
    }
    return resultado;
}

int CTacticaAtacarTropas::SerializarAtaque(TAtaqueTropas* ataque, CArchivo* archivo,
                                           CContextoSerializacion* contexto) {
    int resultado = SaltarBloqueArchivo(archivo);
    // When loading, a new record has no group yet, and the flag read from the archive decides
    // whether one is created.
    bool conGrupo = ataque->batallon != nullptr;
    if (resultado == 0 && archivo->SerializarBool(&conGrupo) != 0) {
        resultado = 1;
    }
    if (resultado == 0 && conGrupo) {
        if (!archivo->Escribiendo()) {
            ataque->batallon = new (std::nothrow) CBatallon;
        }
        SerializarObjetoSiOk(archivo, contexto, &resultado, ataque->batallon);
    }
    SerializarSiOk32(archivo, contexto, &resultado, &ataque->idUnidadObjetivo);
    SerializarSiOk32(archivo, contexto, &resultado, &ataque->idTropaObjetivo);
    SerializarSiOk32(archivo, contexto, &resultado, &ataque->cuentaAtras);
    if (resultado == 0) {
        resultado = SerializarPunto(archivo, &ataque->ultimoPuntoAtaque);
    }
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}
