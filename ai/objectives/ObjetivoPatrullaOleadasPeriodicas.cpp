/*
 * Keeps patrols that explore the map over one shared grid and, on meeting enemies, go over to
 * attacking, hiding, sneaking away or calling for help. Each launched wave gets a tactic and a
 * state record tied by the same wave id; the step drops records whose wave is gone and evaluates
 * the others at intervals. An evaluation gathers what the patrol's troops see, adds enemies
 * remembered from before, finds which can be reached, compares strengths and feeds a small state
 * machine whose proposals swap the wave's tactic. The objective owns the grid and lends it to the
 * exploring tactics, so they must be linked to it again after a load. Troops in reserve stand in
 * holding groups, and script keywords unknown here fall through to the base.
 */
#include "ai/objectives/ObjetivoPatrullaOleadasPeriodicas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "ai/analysis/BusquedasEnemigos.h"
#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/ListasTropas.h"
#include "ai/objectives/ObjetivoExploradores.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/GestorTropasIA.h"
#include "ai/strategies/ReservaTropas.h"
#include "ai/tactics/ParametrosIA.h"
#include "ai/tactics/TacticaAtacarPunto.h"
#include "ai/tactics/TacticaEscabullirse.h"
#include "ai/tactics/TacticaMoverExploracion.h"
#include "ai/tactics/TacticaOcultarse.h"
#include "base/Archivo.h"
#include "base/Geometria.h"
#include "map/BusquedaCamino.h"
#include "map/MapaLogico.h"
#include "orders/Aleatorio.h"
#include "script/ValorScript.h"
#include "structures/Estructura.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/ConsultasMundo.h"
#include "world/MapaAlturas.h"
#include "world/MapaVisibilidad.h"
#include "world/Mundo.h"

namespace {

constexpr char kParametrosIncorrectos[] = "Parametros Incorrectos";
constexpr char kPercentFueraDeRango[] =
    "Los valores de PercentPedirAyuda son probablemente incorrectos. Deben estar entre 0 y 10";
// Steps between two evaluations of a patrol, after the one that runs.
constexpr int32_t kCuentaEvaluacion = 15;
// What a patrol's troops look at, and how near (squared) the things they count must be.
constexpr float kRadioVista = 25.0f;
// The square of kRadioVista (25 * 25 = 625), compared with squared distances; the two must change
// together.
constexpr float kRadioVista2 = 625.0f;
// Steps an enemy troop seen once is still counted.
constexpr int32_t kPasosMemoria = 60;
// Enemies farther along the path than this are out of reach.
constexpr float kLongitudAlcanzable = 35.0f;
// The least help a patrol asks for.
constexpr int32_t kAyudaMinima = 5000;
// Decisions of the history that count for a determined attack, newest first.
constexpr size_t kHistoriaReciente = 6;
// A skirmish whose troops are engaged beyond this share turns into an attack.
constexpr int32_t kPorcentajeEnganche = 70;
// Hiding places: not nearer the threat (squared) than this, and the search window around L.
constexpr float kDistanciaAmenaza2 = 25.0f;
// Cells per side of the search window. The seen-cell table in HayEsconditeCerca is sized and
// indexed with it, and it must stay twice kMitadVentana (2 * 30 = 60).
constexpr int kVentanaEscondite = 60;
constexpr int kMitadVentana = 30;
// One cell is tested for each 3 by 3 block, so a full window costs at most 20 * 20 = 400
// candidates instead of 3600.
constexpr int kPasoEscondite = 3;
// Squared bounds, both exclusive: a hiding place lies more than 5 and less than 24 from the troop
// (5 * 5 = 25, 24 * 24 = 576).
constexpr float kEsconditeMin2 = 25.0f;
constexpr float kEsconditeMax2 = 576.0f;

// The script names of the patrol actions, by code.
constexpr const char* kAcciones[] = {"OCULTARSE", "PARARSE",   "ATACAR",
                                     "PEDIR_AYUDA", "CONTINUAR", "ESCABULLIRSE"};

template <class T>
void AnyadirUnaVez(std::vector<T>* lista, T elemento) {
    // Taking out an equal element before appending keeps the list free of duplicates and leaves
    // the latest sighting last: 4, 7, 9 with 7 added gives 4, 9, 7.
    lista->erase(std::remove(lista->begin(), lista->end(), elemento), lista->end());
    lista->push_back(elemento);
}

// The AI's handle list with the element moved to the end when it was there.
void AnyadirUnaVez(CLista<int32_t>* lista, int32_t elemento) {
    if (auto* nodo = lista->Buscar(elemento)) {
        lista->QuitarNodo(nodo);
    }
    lista->Anyadir(elemento);
}

}  // namespace

// --- life ---

CObjetivoPatrullaOleadasPeriodicas::~CObjetivoPatrullaOleadasPeriodicas() {
    // The call is qualified because virtual dispatch no longer reaches a derived class here. End
    // leaves an inactive objective alone, so destroying one already ended does nothing more.
    CObjetivoPatrullaOleadasPeriodicas::End();
}

// The base is initialised first and its failure is returned as it came. Whatever an earlier use
// left is then emptied, the grid is built and the script-adjustable values get their defaults. A
// grid that cannot be made or initialised ends the whole objective and gives 1.
int CObjetivoPatrullaOleadasPeriodicas::Init(CCerebroIA* nuevoCerebro, int32_t potenciaMinima,
                                             int32_t potenciaMaxima, uint32_t periodoMin,
                                             uint32_t periodoMax) {
    const int resultado = CObjetivoOleadasPeriodicas::Init(nuevoCerebro, potenciaMinima,
                                                           potenciaMaxima, periodoMin, periodoMax);
    if (resultado != 0) {
        return resultado;
    }
    VaciarEstado();
    rejilla.reset(new (std::nothrow) CRejillaExploracion);
    // Without a brain or an attitude the grid takes its default parameters.
    const TActitudIA* actitud = nuevoCerebro ? nuevoCerebro->DarActitud() : nullptr;
    const TParametrosRejilla parametros =
        actitud ? ParametrosRejillaDeActitud(*actitud) : TParametrosRejilla{};
    if (!rejilla || rejilla->Init(nuevoCerebro, parametros) != 0) {
        End();
        return 1;
    }
    siguienteIdOleada = 0;
    accionForzadaActiva = false;
    accionForzada = PATRULLA_NINGUNA;
    // Power is multiplied by these before sides are compared. With 1.4 against 1.0 a patrol thinks
    // itself the stronger until the enemy has about 40 percent more power than it has.
    factorPotenciaEnemigos = 1.0f;
    factorPotenciaTropas = 1.4f;
    permisoPedirAyuda = true;
    percentPedirAyuda = 0.5f;
    radioPedirAyuda = 50.0f;
    mantenerDefensivo = false;
    return 0;
}

void CObjetivoPatrullaOleadasPeriodicas::VaciarEstado() {
    rejilla.reset();
    rectangulo.reset();
    gruposEspera.Vaciar();
    estados.clear();
}

void CObjetivoPatrullaOleadasPeriodicas::End() {
    // An inactive objective has nothing to release, which lets End run from the destructor and
    // from failed initialisations or loads alike.
    if (!EstaActivo()) {
        return;
    }
    VaciarEstado();
    CObjetivoOleadas::End();
}

void CObjetivoPatrullaOleadasPeriodicas::Comenzar() {
    CObjetivoOleadas::Comenzar();
    // The holding groups are started along with the waves; they are a member of this class, so the
    // base call does not reach them.
    gruposEspera.Comenzar();
}

// A linear search by wave id. The result points to a record owned by estados and is good until
// PasoEstados erases it. Null is a normal answer: a wave rebuilt in TropaAnyadida gets no record.
TEstadoOleada* CObjetivoPatrullaOleadasPeriodicas::BuscarEstado(int32_t idOleada) const {
    for (const auto& estado : estados) {
        if (estado->decision.idOleada == idOleada) {
            return estado.get();
        }
    }
    return nullptr;
}

// --- the step ---

void CObjetivoPatrullaOleadasPeriodicas::Update() {
    // Order matters here: the grid and the holding groups are brought up to date before the base
    // step, and the patrol records come last, so a record whose wave the base step removed is
    // dropped in this same step rather than evaluated.
    if (rejilla) {
        rejilla->Actualizar();
    }
    gruposEspera.Actualizar();
    CObjetivoOleadasPeriodicas::Update();
    PasoEstados();
}

void CObjetivoPatrullaOleadasPeriodicas::PasoEstados() {
    for (size_t i = 0; i < estados.size();) {
        TEstadoOleada* estado = estados[i].get();
        // Without its wave the record has nothing to decide about. After the erase the next record
        // sits at index i, so i is not advanced.
        if (!BuscarOleada(estado->decision.idOleada)) {
            estados.erase(estados.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // The count goes 15, 14 ... 0 and the evaluation runs on the step that finds 0, so a
        // patrol evaluated at step 100 is evaluated again at step 116.
        if (estado->decision.cuentaEvaluacion != 0) {
            estado->decision.cuentaEvaluacion--;
        } else {
            EvaluarPatrulla(estado);
            estado->decision.cuentaEvaluacion = kCuentaEvaluacion;
        }
        i++;
    }
}

// --- waves and the reserve ---

std::unique_ptr<CTactica> CObjetivoPatrullaOleadasPeriodicas::NuevaExploracion(
    int32_t idOleada) const {
    // The raw pointer is kept for the calls CTactica does not offer, while the unique_ptr owns the
    // object from the next line on and frees it when Init fails. The caller gets null in that
    // case.
    auto* exploracion = new (std::nothrow) CTacticaMoverExploracion;
    std::unique_ptr<CTactica> nueva(exploracion);
    if (!exploracion || exploracion->Init(DarCerebro()) != 0) {
        return nullptr;
    }
    // The grid is lent, not given. The wave id identifies this explorer in it, and OleadaTerminada
    // later uses the same id to make the grid forget it.
    exploracion->PonerRejilla(rejilla.get(), idOleada);
    // The forbidden rectangle reaches a tactic here, when the tactic is made; PonerRectangulo by
    // itself just stores it.
    if (rectangulo) {
        exploracion->PonerParametros(*rectangulo);
    }
    return nueva;
}

// After the base's part, the wave's troops are moved into a new exploring tactic, which is
// registered together with its state record. If the tactic cannot be made, neither wave nor record
// is added and the id stays free for the next launch.
void CObjetivoPatrullaOleadasPeriodicas::LanzarOleada(CLista<int32_t>* tropas) {
    CObjetivoOleadasPeriodicas::LanzarOleada(tropas);
    std::unique_ptr<CTactica> patrulla = NuevaExploracion(siguienteIdOleada);
    if (!patrulla) {
        return;
    }
    // Troops and parameters go in before Start, so the tactic begins with its full force and
    // settings.
    TomarTropasOleada(*tropas, patrulla.get());
    AplicarParametrosTacticas(patrulla.get());
    patrulla->Start();
    AnyadirOleada(siguienteIdOleada, std::move(patrulla));
    auto estado = std::make_unique<TEstadoOleada>();
    // The record has to agree with the tactic just started, since CambiarAccion replaces a tactic
    // only when the proposed action differs from the recorded one.
    estado->decision.accion = PATRULLA_CONTINUAR;
    estado->decision.idOleada = siguienteIdOleada;
    estado->decision.tickCambio = DarTicks();
    estados.push_back(std::move(estado));
    // Advanced last, because the tactic, the wave and the record above must all carry the same id.
    siguienteIdOleada++;
}

bool CObjetivoPatrullaOleadasPeriodicas::TropaAnyadida(int32_t idTropa, const TRolTropa* rol) {
    // The first role value is the id of the wave the troop belongs to. With no such value, or
    // while that wave still exists, the base handles it. Say two troops lent by wave 3 return
    // after it ended: the first rebuilds wave 3 below, and the second then finds it and goes
    // through the base.
    if (!rol || rol->numValores < 1 || BuscarOleada(rol->valores[0])) {
        return CObjetivoOleadas::TropaAnyadida(idTropa, rol);
    }
    // Its patrol ended while it was lent: it explores alone under the same id, undecided.
    if (CTropa* tropa = TropaViva(idTropa)) {
        tropa->PonerReceptor(this);
    }
    std::unique_ptr<CTactica> patrulla = NuevaExploracion(rol->valores[0]);
    if (!patrulla) {
        return false;
    }
    patrulla->AddTropa(idTropa, nullptr);
    AplicarParametrosTacticas(patrulla.get());
    patrulla->Start();
    // No state record is added with the wave, so PasoEstados has nothing to evaluate for it and it
    // goes on exploring whatever it meets.
    AnyadirOleada(rol->valores[0], std::move(patrulla));
    return true;
}

void CObjetivoPatrullaOleadasPeriodicas::ListarTropasLibres(
    std::vector<TTropaLibreListada>* lista) {
    // Besides what the base lists, troops of exploring patrols are offered with value 0. Patrols
    // that attack, hide, sneak away or wait for help run another tactic and are left out, so their
    // troops are not drawn away in mid-action.
    CObjetivoOleadas::ListarTropasLibres(lista);
    for (const auto& oleada : DarOleadas()) {
        if (oleada->tactica->GetTipo() != TACTICA_MOVER_EXPLORACION) {
            continue;
        }
        CLista<int32_t> tropas;
        oleada->tactica->GetTropas(&tropas);
        for (const auto* nodo = tropas.DarCabeza(); nodo; nodo = nodo->siguiente) {
            if (CTropa* tropa = TropaViva(nodo->elemento)) {
                lista->push_back({tropa, 0.0f});
            }
        }
    }
}

// The reserve stands in holding groups, so a troop that enters it is placed in one with the
// current defensive setting. TropaSaleDeReserva is the counterpart.
void CObjetivoPatrullaOleadasPeriodicas::TropaAReserva(int32_t idTropa) {
    gruposEspera.Colocar(DarCerebro(), idTropa, mantenerDefensivo);
}

void CObjetivoPatrullaOleadasPeriodicas::TropaSaleDeReserva(int32_t idTropa) {
    (void)gruposEspera.QuitarTropa(idTropa);
}

// The reserve counts as fighting when its holding groups are, as those groups are where its troops
// stand.
bool CObjetivoPatrullaOleadasPeriodicas::ReservaCombatiendo() const {
    return gruposEspera.Combatiendo();
}

// The grid keeps explorers by wave id, so the entry of a finished wave must go, or the grid would
// still reckon with a patrol that no longer exists.
void CObjetivoPatrullaOleadasPeriodicas::OleadaTerminada(int32_t idOleada) {
    if (rejilla) {
        rejilla->OlvidarExplorador(idOleada);
    }
}

// --- parameters ---

int CObjetivoPatrullaOleadasPeriodicas::PonerRectangulo(const CValorScript* valores, int cuenta) {
    // The keyword sits at index 0 and the corners at 1 to 4. All four are checked before anything
    // changes, so a malformed call leaves the old rectangle as it was; -1 then hands the call on
    // to the base.
    for (int i = 1; i <= 4; i++) {
        if (!EsValorScript(valores, cuenta, i, SCRIPT_FLOAT)) {
            return -1;
        }
    }
    if (!rectangulo) {
        rectangulo = std::make_unique<TRectanguloRejilla>();
    }
    const auto entero = [valores](int i) { return TruncarFloatScript(valores[i].DarFloat()); };
    TCasilla a{entero(1), entero(2)};
    TCasilla b{entero(3), entero(4)};
    // Corners can be fitted to the map only when there is a world; otherwise they are kept as
    // given.
    if (DarMundo()) {
        DarMundo()->DarMapa().AjustarCasilla(&a);
        DarMundo()->DarMapa().AjustarCasilla(&b);
    }
    *rectangulo = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                   std::max(a.y, b.y)};
    return 0;
}

// The flag governs troops placed later through TropaAReserva, while the second call changes the
// groups that already stand. Both are needed for the reserve to behave alike.
void CObjetivoPatrullaOleadasPeriodicas::PonerDefensivo(bool defensivo) {
    mantenerDefensivo = defensivo;
    gruposEspera.PonerDefensivo(defensivo);
}

int CObjetivoPatrullaOleadasPeriodicas::SetParamGrid(const char* clave,
                                                     const CValorScript* valores, int cuenta,
                                                     char* mensaje, size_t tamMensaje) {
    // Reading the second value needs at least two of them, which SetParamPatrulla has checked
    // before calling here. A value that does not convert, or a missing grid, leaves things
    // unchanged but still counts as handled.
    if (EsClaveIA(clave, "NivelTraza")) {
        float nivel = 0.0f;
        if (rejilla && valores[1].ConvertirAFloat(&nivel) == 0) {
            rejilla->nivelTraza = TruncarFloatScript(nivel);
        }
        return 0;
    }
    int32_t parametro = 0;
    // An answer of -1 means the keyword is not known here, which SetParam takes as the sign to try
    // the base.
    if (!BuscarParametroExploracion(clave, &parametro)) {
        return -1;
    }
    if (!EsValorScript(valores, cuenta, 1, SCRIPT_FLOAT)) {
        return ErrorMensajeIA(mensaje, tamMensaje, kParametrosIncorrectos);
    }
    if (rejilla) {
        AplicarParametroExploracion(rejilla.get(), parametro, valores[1].DarFloat());
    }
    return 0;
}

int CObjetivoPatrullaOleadasPeriodicas::SetParamPatrulla(const char* clave,
                                                         const CValorScript* valores, int cuenta,
                                                         char* mensaje, size_t tamMensaje) {
    // This keyword takes no value, so it must be recognised before the check that asks for at
    // least two entries.
    if (EsClaveIA(clave, "QuitarRectanguloProhibido")) {
        rectangulo.reset();
        return 0;
    }
    if (cuenta < 2) {
        return -1;
    }
    if (EsClaveIA(clave, "ForzarAccion")) {
        if (!EsValorScript(valores, cuenta, 1, SCRIPT_STRING)) {
            return -1;
        }
        const auto* fin = std::end(kAcciones);
        const auto* accion = std::find_if(std::begin(kAcciones), fin, [&](const char* nombre) {
            return EsClaveIA(valores[1].DarTexto(), nombre);
        });
        // A name outside the table switches forcing off, which is how a script ends it. The
        // position in kAcciones becomes the action code, so the order of that table must follow
        // the codes: the first name gives 0, "CONTINUAR" gives 4.
        accionForzadaActiva = accion != fin;
        if (accionForzadaActiva) {
            accionForzada = static_cast<int32_t>(accion - std::begin(kAcciones));
        }
        return 0;
    }
    if (EsClaveIA(clave, "RectanguloProhibido")) {
        return PonerRectangulo(valores, cuenta);
    }
    // The keyword picks the member to write, so the type check and the store are shared; null
    // means the keyword is none of these four.
    float* real = EsClaveIA(clave, "FACTOR_POTENCIA_TROPAS")     ? &factorPotenciaTropas
                  : EsClaveIA(clave, "FACTOR_POTENCIA_ENEMIGOS") ? &factorPotenciaEnemigos
                  : EsClaveIA(clave, "RadioPedirAyuda")          ? &radioPedirAyuda
                  : EsClaveIA(clave, "PercentPedirAyuda")        ? &percentPedirAyuda
                                                                 : nullptr;
    if (real) {
        if (!EsValorScript(valores, cuenta, 1, SCRIPT_FLOAT)) {
            return ErrorMensajeIA(mensaje, tamMensaje, kParametrosIncorrectos);
        }
        const float valor = valores[1].DarFloat();
        // Only the help share has a range. The test is written as a negated "inside", so a NaN,
        // for which every comparison is false, is refused as well.
        if (real == &percentPedirAyuda && !(valor >= 0.0f && valor <= 10.0f)) {
            return ErrorMensajeIA(mensaje, tamMensaje, kPercentFueraDeRango);
        }
        *real = valor;
        return 0;
    }
    const bool permiso = EsClaveIA(clave, "PermisoPedirAyuda");
    if (permiso || EsClaveIA(clave, "MantenerDefensivo")) {
        if (!EsValorScript(valores, cuenta, 1, SCRIPT_BOOL)) {
            return ErrorMensajeIA(mensaje, tamMensaje, kParametrosIncorrectos);
        }
        if (permiso) {
            permisoPedirAyuda = valores[1].DarBool();
        } else {
            PonerDefensivo(valores[1].DarBool());
        }
        return 0;
    }
    return SetParamGrid(clave, valores, cuenta, mensaje, tamMensaje);
}

// Keywords of this class are tried first and so win over equal ones in the base. A result of 0 or
// more is final, errors included; a negative one passes the unchanged call to the base.
int CObjetivoPatrullaOleadasPeriodicas::SetParam(const CValorScript* valores, int cuenta,
                                                 char* mensaje, size_t tamMensaje) {
    if (EsValorScript(valores, cuenta, 0, SCRIPT_STRING)) {
        const int resultado =
            SetParamPatrulla(valores[0].DarTexto(), valores, cuenta, mensaje, tamMensaje);
        if (resultado >= 0) {
            return resultado;
        }
    }
    return CObjetivoOleadasPeriodicas::SetParam(valores, cuenta, mensaje, tamMensaje);
}

// --- the evaluation of a patrol ---

void CObjetivoPatrullaOleadasPeriodicas::VerAlrededor(const CTropa* tropa,
                                                      TSituacionPatrulla* situacion) const {
    CMapaLogico& mapa = DarMundo()->DarMapa();
    const TVector2D posicion = tropa->DarPosicion2D();
    const CCivilizacion* propia = DarCerebro() ? DarCerebro()->DarCivilizacion() : nullptr;
    CListaEntes entes;
    // The search takes the radius, and the squared distance below then demands strictly less than
    // 25. A structure must also have an owner, be of interest and be an enemy one that the brain's
    // civilization has seen.
    mapa.BuscarEstructurasEnRadio(posicion, &entes, -1, kRadioVista);
    for (const auto* nodo = entes.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const auto* estructura = static_cast<const CEstructura*>(nodo->elemento);
        if (estructura->DarCivilizacion() && EsEstructuraDeInteres(estructura) &&
            EsEstructuraEnemigaVista(propia, estructura) &&
            DistanciaPlano2(estructura->DarPosicion2D(), posicion) < kRadioVista2) {
            // Troops of one patrol stand close and see much the same, so each sighting is entered
            // once for the whole patrol, not once per troop.
            AnyadirUnaVez(&situacion->estructuras, estructura->DarHandle());
        }
    }
    // The same list serves both searches and has to be emptied, or the structures would be walked
    // again among the troops.
    entes.Vaciar();
    mapa.BuscarTropasEnRadio(posicion, &entes, kRadioVista);
    const CCivilizacion* suya = tropa->DarCivilizacion();
    for (const auto* nodo = entes.DarCabeza(); nodo; nodo = nodo->siguiente) {
        // The search result may hold other entities; the type is checked before the cast below.
        if (nodo->elemento->DarTipo() != TIPO_TROPA) {
            continue;
        }
        const auto* otra = static_cast<const CTropa*>(nodo->elemento);
        // Visibility is judged for the observing troop's own player, so an enemy hidden from that
        // player is not counted however near it is. A troop without a civilization counts no enemy
        // troops.
        if (!EsTropaFamiliar(otra) && suya && otra->EsVisiblePara(suya->DarJugador()) &&
            SonCivilizacionesEnemigas(suya, otra->DarCivilizacion()) &&
            DistanciaPlano2(otra->DarPosicion2D(), posicion) < kRadioVista2) {
            AnyadirUnaVez(&situacion->enemigos, otra->DarHandle());
        }
    }
}

void CObjetivoPatrullaOleadasPeriodicas::Recordar(TEstadoOleada* estado,
                                                  TSituacionPatrulla* situacion) const {
    // Two passes. The first stamps the enemies seen now with the current tick, adding new ones to
    // the memory; the second forgets dead or old entries and puts the rest back into the
    // situation. An enemy last seen at tick 100 still counts at 159 and is forgotten at 160.
    const int32_t ahora = DarTicks();
    for (const auto* nodo = situacion->enemigos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const auto recuerdo =
            std::find_if(estado->memoria.begin(), estado->memoria.end(),
                         [&](const TRecuerdoEnemigo& r) { return r.idTropa == nodo->elemento; });
        if (recuerdo != estado->memoria.end()) {
            recuerdo->tick = ahora;
        } else {
            estado->memoria.push_back({nodo->elemento, ahora});
        }
    }
    for (auto it = estado->memoria.begin(); it != estado->memoria.end();) {
        // Stamped in this evaluation, so it is already in the enemy list and adding it would enter
        // it twice.
        if (it->tick == ahora) {
            ++it;
        } else if (!TropaViva(it->idTropa) || ahora - it->tick >= kPasosMemoria) {
            it = estado->memoria.erase(it);
        } else {
            situacion->enemigos.Anyadir(it->idTropa);
            ++it;
        }
    }
}

void CObjetivoPatrullaOleadasPeriodicas::BuscarDestinos(TSituacionPatrulla* situacion) const {
    CGruposHandles grupos;
    // The enemies are split into groups, copied into plain vectors and the intermediate lists
    // freed. Each group then gets one path search from the patrol, not one per enemy.
    AgruparHandles(&situacion->enemigos, &grupos, DarMundo());
    for (const auto* nodo = grupos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        std::vector<int32_t> grupo;
        for (const auto* t = nodo->elemento->DarCabeza(); t; t = t->siguiente) {
            grupo.push_back(t->elemento);
        }
        situacion->gruposEnemigos.push_back(std::move(grupo));
    }
    LiberarListaDeListasHandles(&grupos);
    // The first living troop stands for the whole patrol as the start of the paths.
    const CTropa* origen = nullptr;
    for (const auto* nodo = situacion->tropas.DarCabeza(); nodo && !origen;
         nodo = nodo->siguiente) {
        origen = TropaViva(nodo->elemento);
    }
    CBusquedaCamino busqueda;
    // Returning here leaves masCercano null, which EvaluarPatrulla treats as no enemy within
    // reach.
    if (!origen || busqueda.Init(&DarMundo()->DarMapa()) != 0) {
        return;
    }
    TClaseMovimiento clase;
    DarClaseMovimientoListaHandles(&situacion->tropas, DarMundo(), &clase);
    busqueda.QuitarArea();
    // The reserve is needed for correctness: masCercano points into this vector, and a
    // reallocation during the loop would leave it dangling. One entry per group is added, so the
    // capacity suffices.
    situacion->destinos.reserve(situacion->gruposEnemigos.size());
    for (size_t i = 0; i < situacion->gruposEnemigos.size(); i++) {
        // Entered as unreachable before the tests, so that every group has its entry at the same
        // index even when the loop skips the rest.
        situacion->destinos.push_back({i, {}, 0.0f, false});
        // The first troop of the group stands for it; if it no longer lives, the group counts as
        // out of reach.
        const CTropa* enemigo = TropaViva(situacion->gruposEnemigos[i].front());
        if (!enemigo) {
            continue;
        }
        CListaPuntos camino;
        if (!busqueda.BuscarCamino(origen->DarPosicion2D(), enemigo->DarPosicion2D(), &camino,
                                   clase.mascaraCasilla, clase.mascaraTerreno, clase.variante,
                                   UINT32_MAX, nullptr, 0)) {
            continue;
        }
        const float longitud = LongitudCamino(&camino);
        // The length of the path counts, not the straight distance: a group 20 away behind a river
        // with a detour of 40 is out of reach.
        if (longitud >= kLongitudAlcanzable) {
            continue;
        }
        TDestinoPatrulla& destino = situacion->destinos.back();
        destino = {i, enemigo->DarPosicion2D(), longitud, true};
        // With a strict comparison the earlier group wins a tie: lengths 20, 12 and 12 leave the
        // second one chosen.
        if (!situacion->masCercano || longitud < situacion->masCercano->longitud) {
            situacion->masCercano = &destino;
        }
    }
}

void CObjetivoPatrullaOleadasPeriodicas::CompararFuerzas(TSituacionPatrulla* situacion) const {
    // Both powers are scaled and truncated to whole numbers before the comparison. With the
    // default factors, own power 10000 counts as 14000: stronger than an enemy of 13000, weaker
    // than one of 15000.
    const int32_t enemigos = TruncarFloatScript(
        static_cast<float>(PotenciaListaHandles(&situacion->enemigos, DarMundo())) *
        factorPotenciaEnemigos);
    const int32_t propios = TruncarFloatScript(
        static_cast<float>(PotenciaListaHandles(&situacion->tropas, DarMundo())) *
        factorPotenciaTropas);
    situacion->fuerza = propios > enemigos   ? TSituacionPatrulla::MAS_FUERTE
                        : propios < enemigos ? TSituacionPatrulla::MAS_DEBIL
                                             : TSituacionPatrulla::IGUALADA;
}

void CObjetivoPatrullaOleadasPeriodicas::ReunirSituacion(TSituacionPatrulla* situacion) const {
    for (const auto* nodo = situacion->tropas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (const CTropa* tropa = TropaViva(nodo->elemento)) {
            VerAlrededor(tropa, situacion);
        }
    }
}

// Runs one evaluation from sight to decision. The steps build on each other: Recordar needs the
// enemies just seen, BuscarDestinos groups the completed list, and Decidir relies on masCercano
// and fuerza being settled. A patrol without a wave, a world or troops is left as it is.
void CObjetivoPatrullaOleadasPeriodicas::EvaluarPatrulla(TEstadoOleada* estado) {
    TOleada* oleada = BuscarOleada(estado->decision.idOleada);
    if (!oleada || !DarMundo()) {
        return;
    }
    TSituacionPatrulla situacion;
    oleada->tactica->GetTropas(&situacion.tropas);
    if (situacion.tropas.DarNumElementos() == 0) {
        return;
    }
    ReunirSituacion(&situacion);
    Recordar(estado, &situacion);
    if (situacion.HayEnemigos()) {
        BuscarDestinos(&situacion);
        CompararFuerzas(&situacion);
    }
    // Only enemies the patrol can reach count; structures stay.
    if (!situacion.masCercano) {
        situacion.enemigos.Vaciar();
        situacion.gruposEnemigos.clear();
        situacion.destinos.clear();
        // With no enemy left to fear the patrol is the stronger, so structures alone lead an
        // exploring patrol to attack.
        situacion.fuerza = TSituacionPatrulla::MAS_FUERTE;
    }
    Decidir(estado, situacion);
}

// --- decisions ---

void CObjetivoPatrullaOleadasPeriodicas::Decidir(TEstadoOleada* estado,
                                                 const TSituacionPatrulla& situacion) {
    // One step of the state machine: the current action decides which changes are possible, and
    // where no case proposes anything the running tactic goes on.
    const bool enemigos = situacion.HayEnemigos();
    const bool algo = enemigos || !situacion.estructuras.empty();
    const TOleada* oleada = BuscarOleada(estado->decision.idOleada);
    switch (estado->decision.accion) {
        // An attack holds while there is a target and the sides are at least even. A determined
        // one, marked by the kAtaqueDecidido bit, is not broken off for weakness and ends when
        // nothing is left to attack.
        case PATRULLA_ATACAR:
            if (!algo) {
                Proponer(estado, PATRULLA_CONTINUAR, 0, situacion);
            } else if (situacion.fuerza == TSituacionPatrulla::MAS_DEBIL &&
                       (estado->decision.forzada & kAtaqueDecidido) == 0) {
                Proponer(estado, PATRULLA_ESCABULLIRSE, 0, situacion);
            }
            break;
        case PATRULLA_CONTINUAR:
            DecidirContinuar(estado, situacion);
            break;
        case PATRULLA_ESCABULLIRSE:
            DecidirEscabullirse(estado, situacion);
            break;
        // A hidden patrol waits until the enemies are gone or its tactic has finished. In the
        // second case it attacks if it is the stronger and sneaks away if even or weaker. The
        // tactic type is checked before the cast.
        case PATRULLA_OCULTARSE:
            if (!enemigos) {
                Proponer(estado, PATRULLA_CONTINUAR, 0, situacion);
            } else if (oleada && oleada->tactica->GetTipo() == TACTICA_OCULTARSE &&
                       static_cast<const CTacticaOcultarse*>(oleada->tactica.get())
                           ->HaTerminado()) {
                Proponer(estado,
                         situacion.fuerza != TSituacionPatrulla::MAS_FUERTE
                             ? PATRULLA_ESCABULLIRSE
                             : PATRULLA_ATACAR,
                         0, situacion);
            }
            break;
        // Having called for help, the patrol keeps to it whatever the strengths, until no enemies
        // are left.
        case PATRULLA_PEDIR_AYUDA:
            if (!enemigos) {
                Proponer(estado, PATRULLA_CONTINUAR, 0, situacion);
            }
            break;
        default:
            break;
    }
}

void CObjetivoPatrullaOleadasPeriodicas::DecidirContinuar(TEstadoOleada* estado,
                                                          const TSituacionPatrulla& situacion) {
    if (!situacion.HayEnemigos() && situacion.estructuras.empty()) {
        return;
    }
    // Past this test the patrol is even or weaker. That can only come from a comparison with
    // reachable enemies, so masCercano is set for everything below.
    if (situacion.fuerza == TSituacionPatrulla::MAS_FUERTE) {
        Proponer(estado, PATRULLA_ATACAR, 0, situacion);
        return;
    }
    if (permisoPedirAyuda) {
        const TVector2D punto = situacion.masCercano->punto;
        const int32_t disponible = PotenciaAyuda(punto, situacion.tropas);
        if (disponible > 0) {
            // The difference uses the plain powers, without the factors of CompararFuerzas. At a
            // share of 0.5, enemies of 30000 against 16000 give 14000 * 0.5 = 7000 to ask for;
            // 20000 against 14000 would give 3000, which the minimum raises to 5000.
            const float diferencia =
                static_cast<float>(PotenciaListaHandles(&situacion.enemigos, DarMundo()) -
                                   PotenciaListaHandles(&situacion.tropas, DarMundo()));
            const int32_t pedida =
                std::max(TruncarFloatScript(diferencia * percentPedirAyuda), kAyudaMinima);
            // Help is asked for only when the free troops nearby can cover the whole amount;
            // otherwise the patrol looks after itself below.
            if (disponible >= pedida) {
                Proponer(estado, PATRULLA_PEDIR_AYUDA, 0, situacion, pedida);
                return;
            }
        }
    }
    // The history grows at its end, so the last six entries are the newest. With fewer than six,
    // all of them are looked at.
    const size_t desde = estado->historia.size() > kHistoriaReciente
                             ? estado->historia.size() - kHistoriaReciente
                             : 0;
    const int32_t escabullidas = static_cast<int32_t>(std::count_if(
        estado->historia.begin() + static_cast<std::ptrdiff_t>(desde), estado->historia.end(),
        [&](const TDecisionPatrulla& d) {
            return d.accion == PATRULLA_ESCABULLIRSE && d.tickCambio > estado->tickAtaqueForzado;
        }));
    // The more often the patrol has lately sneaked away, the likelier it is to stand and fight,
    // which keeps it from slipping away for ever before the same enemy. Moving tickAtaqueForzado
    // to now stops the earlier sneaks from counting again.
    if (AleatorioEntero(3) < escabullidas) {
        estado->tickAtaqueForzado = DarTicks();
        Proponer(estado, PATRULLA_ATACAR, kAtaqueDecidido, situacion);
        return;
    }
    // The last resort, with no help to be had and no determined attack: hide if there is a fit
    // place, else sneak away.
    Proponer(estado, BuenEscondite(situacion) ? PATRULLA_OCULTARSE : PATRULLA_ESCABULLIRSE, 0,
             situacion);
}

void CObjetivoPatrullaOleadasPeriodicas::DecidirEscabullirse(
    TEstadoOleada* estado, const TSituacionPatrulla& situacion) {
    if (!situacion.HayEnemigos()) {
        Proponer(estado, PATRULLA_CONTINUAR, 0, situacion);
        return;
    }
    const TOleada* oleada = BuscarOleada(estado->decision.idOleada);
    // The type check protects the cast, since the wave may hold another tactic. The share must
    // exceed the limit: 71 percent engaged turns to attack, 70 does not.
    const bool enganchada =
        oleada && oleada->tactica->GetTipo() == TACTICA_ESCABULLIRSE &&
        static_cast<const CTacticaEscabullirse*>(oleada->tactica.get())->PorcentajeEnganchadas() >
            kPorcentajeEnganche;
    if (enganchada || EnemigoAtacadoPorOtros(situacion)) {
        // The attack is marked as determined because the patrol may well be the weaker one; an
        // ordinary attack would send it back to sneaking at the next evaluation.
        Proponer(estado, PATRULLA_ATACAR, kAtaqueDecidido, situacion);
    }
}

bool CObjetivoPatrullaOleadasPeriodicas::EnemigoAtacadoPorOtros(
    const TSituacionPatrulla& situacion) const {
    // One attacker outside this patrol, on any of the enemies, is enough for true; the patrol's
    // own troops do not count, or its own skirmishing would trigger the attack.
    for (const auto* nodo = situacion.enemigos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        std::vector<int32_t> atacantes;
        AnyadirAtacantesTropa(nodo->elemento, DarMundo(), &atacantes);
        for (int32_t atacante : atacantes) {
            if (!situacion.tropas.Buscar(atacante)) {
                return true;
            }
        }
    }
    return false;
}

int32_t CObjetivoPatrullaOleadasPeriodicas::PotenciaAyuda(const TVector2D& punto,
                                                          const CLista<int32_t>& tropas) const {
    CGestorTropasIA* gestor = DarCerebro() ? DarCerebro()->DarGestorTropas() : nullptr;
    if (!gestor) {
        return 0;
    }
    // Measures the help on offer with a temporary reserve of the free troops, without taking any
    // of them. Clusters come ordered by distance from the point, so the first one beyond the
    // radius ends the loop. Distances are compared squared: a radius of 50 gives 2500.
    CReservaTropas reserva;
    gestor->ConstruirReserva(&reserva, nullptr);
    CLista<TCumuloDistancia> cumulos;
    reserva.OrdenarPorDistancia(&cumulos, punto);
    const float radio2 = radioPedirAyuda * radioPedirAyuda;
    int32_t potencia = 0;
    for (const auto* nodo = cumulos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (nodo->elemento.distancia > radio2) {
            break;
        }
        for (const auto* par = nodo->elemento.cumulo->DarCabeza(); par; par = par->siguiente) {
            const CTropa* tropa = par->elemento.tropa;
            // The patrol's own troops are skipped: ListarTropasLibres offers those of exploring
            // patrols as free, and a patrol cannot be its own help.
            if (tropa && !tropas.Buscar(tropa->DarHandle())) {
                potencia += PotenciaTropa(tropa);
            }
        }
    }
    return potencia;
}

// --- proposals and their tactics ---

bool CObjetivoPatrullaOleadasPeriodicas::Proponer(TEstadoOleada* estado, int32_t accion,
                                                  int32_t forzada,
                                                  const TSituacionPatrulla& situacion,
                                                  int32_t potenciaAyuda) {
    // Forcing works as a filter and starts nothing itself: a proposal other than the forced action
    // is refused, except going back to exploring, which must stay possible for the patrol to leave
    // an action.
    if (accionForzadaActiva && accion != accionForzada && accion != PATRULLA_CONTINUAR) {
        return false;
    }
    // Starting from the current decision keeps the wave id and the other fields that the proposal
    // does not set.
    TDecisionPatrulla propuesta = estado->decision;
    propuesta.accion = accion;
    propuesta.forzada = forzada;
    if (accion == PATRULLA_ATACAR) {
        TVector2D punto{0.0f, 0.0f};
        // The nearest reachable group is the target. Without one, the first recorded structure
        // still in the entity table is taken, as one may have vanished since it was seen.
        if (situacion.masCercano) {
            punto = situacion.masCercano->punto;
        } else {
            for (int32_t idEstructura : situacion.estructuras) {
                const CEnte* ente = DarMundo()->DarTablaEntes().BuscarHandle(idEstructura);
                if (ente && ente->DarTipo() == TIPO_EA) {
                    punto = ente->DarPosicion2D();
                    break;
                }
            }
        }
        propuesta.PonerPunto(punto);
    } else if (accion == PATRULLA_OCULTARSE) {
        // Hiding and calling for help are proposed by DecidirContinuar after its strength test,
        // where masCercano is known to be set.
        propuesta.PonerPunto(situacion.masCercano->punto);
    } else if (accion == PATRULLA_PEDIR_AYUDA) {
        propuesta.PonerAyuda(potenciaAyuda, situacion.masCercano->punto);
    }
    // The true below says that the proposal passed the filter. CambiarAccion may still leave the
    // old action in place if no tactic can be made.
    CambiarAccion(estado, propuesta);
    return true;
}

// Builds the tactic for a proposed action without troops and without starting it; CambiarAccion
// does both. Null when its initialisation fails or the action has no tactic of its own.
std::unique_ptr<CTactica> CObjetivoPatrullaOleadasPeriodicas::TacticaDeAccion(
    const TEstadoOleada& estado, const TDecisionPatrulla& propuesta) const {
    CCerebroIA* cerebro = DarCerebro();
    switch (propuesta.accion) {
        case PATRULLA_OCULTARSE: {
            auto ocultarse = std::make_unique<CTacticaOcultarse>();
            return ocultarse->Init(cerebro, propuesta.Punto()) == 0 ? std::move(ocultarse)
                                                                     : nullptr;
        }
        case PATRULLA_ATACAR:
        // A patrol that calls for help attacks the point too, so it is already engaged there when
        // support arrives; only the field the point is read from differs.
        case PATRULLA_PEDIR_AYUDA: {
            const TVector2D punto = propuesta.accion == PATRULLA_ATACAR ? propuesta.Punto()
                                                                        : propuesta.PuntoAyuda();
            auto ataque = std::make_unique<CTacticaAtacarPunto>();
            return ataque->Init(punto, cerebro) == 0 ? std::move(ataque) : nullptr;
        }
        case PATRULLA_CONTINUAR:
            return NuevaExploracion(estado.decision.idOleada);
        case PATRULLA_ESCABULLIRSE: {
            auto escabullirse = std::make_unique<CTacticaEscabullirse>();
            return escabullirse->Init(cerebro) == 0 ? std::move(escabullirse) : nullptr;
        }
        default:
            return nullptr;
    }
}

void CObjetivoPatrullaOleadasPeriodicas::CambiarAccion(TEstadoOleada* estado,
                                                       const TDecisionPatrulla& propuesta) {
    const bool cambia = propuesta.accion != estado->decision.accion;
    if (cambia) {
        TOleada* oleada = BuscarOleada(estado->decision.idOleada);
        // Made before anything is touched: if it fails, the wave keeps its running tactic and the
        // record its old decision, and a later evaluation can propose again.
        std::unique_ptr<CTactica> nueva = TacticaDeAccion(*estado, propuesta);
        if (!oleada || !nueva) {
            return;
        }
        CLista<int32_t> tropas;
        // The troops are listed while the old tactic still holds them. It is then destroyed before
        // the new one takes them, so that nothing it does on leaving can disturb troops already
        // handed over.
        oleada->tactica->GetTropas(&tropas);
        oleada->tactica.reset();
        nueva->AnyadirTropas(&tropas, nullptr);
        AplicarParametrosTacticas(nueva.get());
        nueva->Start();
        oleada->tactica = std::move(nueva);
        oleada->tickCreacion = DarTicks();
        if (propuesta.accion == PATRULLA_PEDIR_AYUDA) {
            // The patrol's troops are taken off the free ones before support is requested, so that
            // the request is not met with the very troops that make it.
            for (const auto* nodo = tropas.DarCabeza(); nodo; nodo = nodo->siguiente) {
                QuitarTropaLibre(nodo->elemento);
            }
            const auto potencia = static_cast<int32_t>(propuesta.valorA);
            PedirApoyo(propuesta.PuntoAyuda(), radioPedirAyuda, potencia, potencia, false);
        }
    }
    // Also stored when the action is unchanged, which refreshes its point and flags while the
    // tactic, the tick and the history stay as they were.
    estado->decision = propuesta;
    if (!cambia) {
        return;
    }
    estado->decision.tickCambio = DarTicks();
    estado->historia.push_back(propuesta);
    // The oldest entry is at the front and goes first, so the history stays bounded and in the
    // order DecidirContinuar reads it.
    if (estado->historia.size() > TEstadoOleada::kMaxHistoria) {
        estado->historia.erase(estado->historia.begin());
    }
}

// --- hiding places ---

bool CObjetivoPatrullaOleadasPeriodicas::BuenEscondite(const TSituacionPatrulla& situacion) const {
    const TVector2D amenaza = situacion.masCercano ? situacion.masCercano->punto : TVector2D{};
    for (const auto* nodo = situacion.tropas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CTropa* tropa = TropaViva(nodo->elemento);
        // One troop already committed, or nearer than 5 to the threat (25 squared), rules hiding
        // out for the whole patrol.
        if (tropa && (EstaTropaComprometida(tropa) ||
                      DistanciaPlano2(tropa->DarPosicion2D(), amenaza) < kDistanciaAmenaza2)) {
            return false;
        }
    }
    const CMapaAlturas alturas = CMapaAlturas::DelMundo(DarMundo());
    float alturaEnemigos = 0.0f;
    for (const auto* nodo = situacion.enemigos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (const CTropa* enemigo = TropaViva(nodo->elemento)) {
            alturaEnemigos += alturas.DarAlturaMasCercana(enemigo->DarPosicion2D());
        }
    }
    const CMapaLogico& mapa = DarMundo()->DarMapa();
    const CTropa* ultima = nullptr;
    for (const auto* nodo = situacion.tropas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CTropa* tropa = TropaViva(nodo->elemento);
        if (!tropa) {
            continue;
        }
        const TVector2D posicion = tropa->DarPosicion2D();
        const int x = static_cast<int>(posicion.x);
        const int z = static_cast<int>(posicion.z);
        // The map test comes first because the terrain may be read only for a cell inside the map.
        // A troop already in closed forest and high enough settles the question; one standing
        // elsewhere is remembered as a starting point for the search.
        if (mapa.ContieneCasilla(x, z) && mapa.DarTerreno(x, z) == BOSQUE_CERRADO) {
            if (alturas.DarAlturaMasCercana(posicion) > alturaEnemigos) {
                return true;
            }
        } else {
            ultima = tropa;
        }
    }
    // One search, around the last living troop found outside closed forest, stands for the patrol.
    // If all stand in such forest and none was high enough, the answer is false.
    return ultima && HayEsconditeCerca(ultima);
}

bool CObjetivoPatrullaOleadasPeriodicas::HayEsconditeCerca(const CTropa* tropa) const {
    const CMapaLogico& mapa = DarMundo()->DarMapa();
    const TVector2D posicion = tropa->DarPosicion2D();
    const int cx = static_cast<int>(posicion.x);
    const int cz = static_cast<int>(posicion.z);
    // The window reaches 30 cells each way: a troop at cell (100, 100) searches from (70, 70) to
    // (130, 130). Both corners are then fitted to the map, so near an edge the window may be
    // smaller.
    TCasilla inicio{cx - kMitadVentana, cz - kMitadVentana};
    TCasilla fin{cx + kMitadVentana, cz + kMitadVentana};
    mapa.AjustarCasilla(&inicio);
    mapa.AjustarCasilla(&fin);
    std::vector<bool> vistas(kVentanaEscondite * kVentanaEscondite, false);
    // Cells the troop sees from where it stands are marked, and the search below passes them over:
    // a hiding place has to be out of present sight.
    if (CCivilizacion* civilizacion = tropa->DarCivilizacion()) {
        CVectorDinamico<int32_t> celdas;
        CVectorDinamico<int32_t> ocultas;
        civilizacion->RevelarEnPunto(posicion, static_cast<int32_t>(kRadioVista), &celdas,
                                     &ocultas, 0);
        for (int i = 0; i < celdas.DarNumElementos(); i++) {
            const int w = ColumnaCelda(celdas[i]) - inicio.x;
            const int v = FilaCelda(celdas[i]) - inicio.y;
            // Cells outside the window are dropped; a column of 60 or more would otherwise mark a
            // cell of the next row.
            if (w >= 0 && w < kVentanaEscondite && v >= 0 && v < kVentanaEscondite) {
                vistas[static_cast<size_t>(v * kVentanaEscondite + w)] = true;
            }
        }
    }
    TClaseMovimiento clase;
    DarClaseMovimientoTropa(tropa, &clase);
    const CMapaAlturas alturas = CMapaAlturas::DelMundo(DarMundo());
    const float alturaPropia = alturas.DarAltura(cx, cz);
    CBusquedaCamino busqueda;
    if (busqueda.Init(&mapa) != 0) {
        return false;
    }
    // Paths are confined to the window, so a place reachable just by a long way round is not
    // accepted. Both exits after this lift the limit again.
    busqueda.PonerArea(inicio.x, inicio.y, fin.x, fin.y);
    // The cap at the table's side keeps every index below within vistas.
    const int ancho = std::min(fin.x - inicio.x, kVentanaEscondite);
    const int alto = std::min(fin.y - inicio.y, kVentanaEscondite);
    for (int v = 0; v < alto; v += kPasoEscondite) {
        for (int w = 0; w < ancho; w += kPasoEscondite) {
            if (vistas[static_cast<size_t>(v * kVentanaEscondite + w)]) {
                continue;
            }
            // The candidate is the middle of its 3 by 3 block, while the seen mark is read at the
            // block's first cell. With the window starting at (70, 70), w = 18 and v = 30 give
            // cell (89, 101) with its centre at (89.5, 101.5).
            const int x = inicio.x + w + 1;
            const int z = inicio.y + v + 1;
            const TVector2D centro = CrearVector2D(static_cast<float>(x) + 0.5f,
                                                   static_cast<float>(z) + 0.5f);
            const float distancia2 = DistanciaPlano2(centro, posicion);
            // Distance is tested first and the map bounds before the passability, which needs a
            // cell inside the map.
            if (distancia2 <= kEsconditeMin2 || distancia2 >= kEsconditeMax2 ||
                !mapa.ContieneCasilla(x, z) || !mapa.EsCasillaTransitable(x, z, clase)) {
                continue;
            }
            // Closed forest or ground higher than the troop's own makes a hiding place. The path
            // search is the costly part and runs last, for cells that passed all other tests; the
            // first reachable one ends the search.
            if ((mapa.DarTerreno(x, z) == BOSQUE_CERRADO ||
                 alturas.DarAltura(x, z) > alturaPropia) &&
                busqueda.ExisteCamino(posicion, centro, clase.mascaraCasilla,
                                      clase.mascaraTerreno, clase.variante, UINT32_MAX, nullptr,
                                      0)) {
                busqueda.QuitarArea();
                return true;
            }
        }
    }
    busqueda.QuitarArea();
    return false;
}

// --- the record ---

int CObjetivoPatrullaOleadasPeriodicas::SerializarEstados(CArchivo* archivo) {
    int resultado = 0;
    int32_t cuenta = static_cast<int32_t>(estados.size());
    SerializarSiOk32(archivo, nullptr, &resultado, &cuenta);
    if (resultado != 0) {
        return resultado;
    }
    if (!archivo->Escribiendo()) {
        // The count is checked against the archive before any record is allocated, so a damaged
        // one cannot set off a huge allocation.
        if (!CuentaLegible(archivo, cuenta, 36)) {
            return 1;
        }
        estados.clear();
        for (int32_t i = 0; i < cuenta; i++) {
            // Empty records are made first, so that the loop below serves both directions, filling
            // them on loading and writing them on saving.
            estados.push_back(std::make_unique<TEstadoOleada>());
        }
    }
    for (const auto& estado : estados) {
        if (resultado == 0) resultado = estado->Serializar(archivo);
    }
    return resultado;
}

// Gives the loaded exploring tactics the grid again. The base restores the waves before the grid
// object exists, so the link has to be made at the end; the wave id again serves as explorer id.
void CObjetivoPatrullaOleadasPeriodicas::EnlazarExploraciones() {
    for (const auto& oleada : DarOleadas()) {
        if (oleada->tactica->GetTipo() == TACTICA_MOVER_EXPLORACION) {
            static_cast<CTacticaMoverExploracion*>(oleada->tactica.get())
                ->PonerRejilla(rejilla.get(), oleada->id);
        }
    }
}

// One sequence of calls both writes and reads, so its order is the format: moving, adding or
// dropping a step makes existing records unreadable. After the first error the remaining steps are
// skipped and that error is returned.
int CObjetivoPatrullaOleadasPeriodicas::Serializar(CArchivo* archivo,
                                                   CContextoSerializacion* contexto) {
    int resultado = CObjetivoOleadasPeriodicas::Serializar(archivo, contexto);
    const bool cargando = archivo && !archivo->Escribiendo();
    if (resultado != 0) {
        // The base has failed and its state is not to be relied on, so the part kept here is
        // emptied too.
        if (cargando) {
            VaciarEstado();
        }
        return resultado;
    }
    resultado = SaltarBloqueArchivo(archivo);
    SerializarSiOk32(archivo, contexto, &resultado, &siguienteIdOleada);
    bool hayRejilla = rejilla != nullptr;
    if (resultado == 0) resultado = archivo->SerializarBool(&hayRejilla);
    if (resultado == 0 && cargando) {
        // The saved flag decides whether there is a grid: an existing one is replaced by a fresh
        // object or removed, and a failed allocation counts as an error.
        rejilla.reset(hayRejilla ? new (std::nothrow) CRejillaExploracion : nullptr);
        resultado = hayRejilla && !rejilla ? 1 : 0;
    }
    if (resultado == 0 && rejilla) resultado = rejilla->Serializar(archivo, contexto);
    if (resultado == 0) resultado = archivo->SerializarBool(&accionForzadaActiva);
    SerializarSiOk32(archivo, contexto, &resultado, &accionForzada);
    if (resultado == 0) resultado = archivo->SerializarFloat(&factorPotenciaEnemigos);
    if (resultado == 0) resultado = archivo->SerializarFloat(&factorPotenciaTropas);
    bool hayRectangulo = rectangulo != nullptr;
    if (resultado == 0) resultado = archivo->SerializarBool(&hayRectangulo);
    if (resultado == 0 && cargando) {
        rectangulo.reset(hayRectangulo ? new TRectanguloRejilla : nullptr);
    }
    // On loading, the rectangle exists by now exactly if the record says so, so its corners are
    // read just when they were written.
    if (rectangulo) {
        for (int32_t* valor : {&rectangulo->x0, &rectangulo->z0, &rectangulo->x1,
                               &rectangulo->z1}) {
            SerializarSiOk32(archivo, contexto, &resultado, valor);
        }
    }
    if (resultado == 0) resultado = archivo->SerializarBool(&permisoPedirAyuda);
    if (resultado == 0) resultado = archivo->SerializarFloat(&percentPedirAyuda);
    if (resultado == 0) resultado = archivo->SerializarFloat(&radioPedirAyuda);
    if (resultado == 0) resultado = archivo->SerializarBool(&mantenerDefensivo);
    if (resultado == 0) resultado = gruposEspera.Serializar(archivo, contexto);
    if (resultado == 0) resultado = SerializarEstados(archivo);
    if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
    if (!cargando) {
        return resultado;
    }
    // A load that breaks off midway leaves a mixture of old and new values, so the whole objective
    // is ended instead of being kept half filled.
    if (resultado != 0) {
        End();
        return resultado;
    }
    EnlazarExploraciones();
    return 0;
}

void CObjetivoPatrullaOleadasPeriodicas::DebugDraw(IRenderContext* contexto) {
    CObjetivoOleadas::DebugDraw(contexto);
    if (rejilla) {
        rejilla->DibujarDebug();
    }
    gruposEspera.DebugDraw(contexto);
}
