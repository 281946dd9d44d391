/*
 * Runs the AI's hold on one village as a state machine over estadoPueblo, which says who holds the
 * garrison and whether a troop stands inside. An update steps the distribution, the towers, the
 * state and then combat, and the state decides whether men build, repair or the centurion goes in.
 * Troops move between the battalion, the builders, the repairers, the tower defenders and the
 * centurion's post; whoever leaves the battalion must also leave the distribution. Released
 * workers return to the battalion and a new distribution is asked for. Init binds the village and
 * must precede Start.
 */
#include "ai/tactics/TacticaGestionPueblo2.h"

#include <algorithm>
#include <new>
#include <vector>

#include "ai/analysis/BusquedasEnemigos.h"
#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/ListasTropas.h"
#include "ai/analysis/OrdenesIA.h"
#include "ai/strategies/ActitudIA.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/MemoriaIA.h"
#include "ai/strategies/ParejaBandos.h"
#include "base/Archivo.h"
#include "defs/DefRaza.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "defs/TiposTropa.h"
#include "orders/Aleatorio.h"
#include "orders/Diplomacia.h"
#include "structures/Andamio.h"
#include "structures/Pueblo.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/ListaZonas.h"
#include "world/Mundo.h"

namespace {

const char kNombreGestionPueblo[] = "CTacticaGestionPueblo2";

// The own bits of a centurion that joins the group: it keeps out of fights and may flee.
constexpr uint32_t kBitsCenturionEnGrupo = PAREJA_TROPA_SIN_COMBATE | PAREJA_TROPA_PUEDE_HUIR;
// Protect weights of the member pairs.
constexpr float kPesoProtegerCenturion = 10.0f;
constexpr float kPesoProtegerConstructor = 2.0f;
constexpr float kPesoProtegerGuarnicion = 10.0f;
constexpr float kPesoProtegerDistancia = 1.0f;
// A village worth holding regenerates below this many inhabitants.
constexpr int32_t kHabitantesRegeneracion = 10;
// Work under way may go on in a fight once it is this far done.
constexpr int kPorcentajeObraAvanzada = 80;
// The centurion stands at the entry point within this squared distance.
constexpr float kDistancia2EntradaCenturion = 2.0f;
// The distribution runs at once after a change.
constexpr int32_t kCuentaInmediata = 1;
constexpr int32_t kMilisegundosPorTick = 66;
// Group option bits of the defence stance around the village.
constexpr uint32_t kOpcionDefensaNormal = 0x1000;

const char kGrupoConstructor[] = "CONSTRUCTOR";
const char kGrupoBosqueDistancia[] = "BOSQUE_DISTANCIA";

// Needs and counts of workers are in men, not in troops.
int32_t NumSoldados(const CTropa* tropa) { return tropa->DarUnidades().DarNumElementos(); }

bool TransformandoACenturion(const CTropa* tropa) {
    return tropa->DarControl().EstaTransformando() &&
           tropa->DarControl().DarModoTransformacion() == 2;
}

// A troop still changing to its light form counts as working, so its men already go towards the
// number needed.
bool Trabajando(const CTropa* tropa, bool reparando) {
    const bool accion = reparando ? tropa->DarControl().EstaReparando()
                                  : tropa->DarControl().EstaConstruyendo();
    return accion || tropa->EstaTransformandoALigera();
}

// A scaffold's completion as the player knows it; any other structure is complete.
int PorcentajeVisto(const CEstructura* estructura, int jugador) {
    return estructura->DarClaseEstructura() == kCodigoClaseAndamio
               ? static_cast<const CAndamio*>(estructura)->DarPorcentajeVisto(jugador)
               : 100;
}

// At least kVidaFaltaReparar hit points missing, as the player knows them.
bool NecesitaReparacion(const CEstructura* estructura, int jugador) {
    // Null needs nothing, which lets DarObjetivoReparacion pass the garrison without a test.
    return estructura && estructura->DarVidaVista(jugador) + kVidaFaltaReparar <=
                             estructura->DarVidaMaxima();
}

void AnyadirLista(CLista<int32_t>* destino, const CLista<int32_t>& origen) {
    for (const auto* nodo = origen.DarCabeza(); nodo; nodo = nodo->siguiente) {
        (void)destino->Anyadir(nodo->elemento);
    }
}

int SerializarBools(CArchivo* archivo, std::initializer_list<bool*> campos) {
    for (bool* campo : campos) {
        if (archivo->SerializarBool(campo) != 0) {
            return 1;
        }
    }
    return 0;
}

// Does nothing once *resultado holds an error, so Serialize can name its fields in file order
// without a test after each group.
void SerializarBoolsSiOk(CArchivo* archivo, int* resultado, std::initializer_list<bool*> campos) {
    if (*resultado == 0) {
        *resultado = SerializarBools(archivo, campos);
    }
}

void Serializar32SiOk(CArchivo* archivo, CContextoSerializacion* contexto, int* resultado,
                      std::initializer_list<int32_t*> campos) {
    for (int32_t* campo : campos) {
        SerializarSiOk32(archivo, contexto, resultado, campo);
    }
}

void PasoBloqueSiOk(CArchivo* archivo, int* resultado) {
    if (*resultado == 0) {
        *resultado = SaltarBloqueArchivo(archivo);
    }
}

bool HayTropaViva(CMundo* mundo, const CLista<int32_t>& ids) {
    for (const auto* nodo = ids.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (BuscarTropaViva(mundo, nodo->elemento)) {
            return true;
        }
    }
    return false;
}

// The member is paired with a tower in the distribution's tower assignments.
bool EnTorreDistribucion(const CDistribucionPueblo& distribucion, int32_t idTropa) {
    for (const auto* nodo = distribucion.DarDefensoresTorres().DarCabeza(); nodo;
         nodo = nodo->siguiente) {
        if (nodo->elemento.idTropa == idTropa) {
            return true;
        }
    }
    return false;
}

}  // namespace

CTacticaGestionPueblo2::~CTacticaGestionPueblo2() { CTacticaGestionPueblo2::End(); }

const char* CTacticaGestionPueblo2::GetName() const { return kNombreGestionPueblo; }

// --- life cycle ---

void CTacticaGestionPueblo2::RestablecerCampos() {
    pueblo = -1;
    estadoPueblo = E_PUEBLO_SIN_EVALUAR;
    sinCenturion = constructoresCortos = convertirEnemiga = defendiendo = false;
    gestionDefensoresTorres = centurionAyuda = centurionProhibido = reservaFlag = false;
    puebloPropioOcupado = puebloAbandonado = false;
    convertirAliada = gestionTorres = constructoresLigeros = true;
    valorDuenyo = -1;
    centurion = candidatoCenturion = -1;
    zonaPueblo = -1;
    esperaTrasCombate = kEsperaTrasCombatePorDefecto;
    esperaCombateRestante = 0;
    constructores.Vaciar();
    reparadores.Vaciar();
    distribucion.End();
    torres.Vaciar();
    batallon.End();
}

// Needs pueblo, valorDuenyo and the group's world in place, which is why Init calls it last and
// Serialize calls it only after those have been read.
void CTacticaGestionPueblo2::EnlazarDistribucion() {
    distribucion.Enlazar(this, &batallon, cerebro, pueblo, valorDuenyo);
}

int CTacticaGestionPueblo2::Init(CMundo* /*mundoDado*/, CCivilizacion* civilizacion,
                                 CCerebroIA* nuevoCerebro, int32_t idPueblo, int32_t valor) {
    // End still needs the old centurion and zone to undo them, so the fields are reset after it,
    // not before.
    End();
    RestablecerCampos();
    (void)CTactica::Init(nuevoCerebro);
    pueblo = idPueblo;
    // The one draw of the tactic: villages do not all plan on the same tick.
    const int32_t primera = kBaseCuentaDistribucion + AleatorioEntero(kRangoPrimeraDistribucion);
    valorDuenyo = valor;
    distribucion.Reiniciar(primera);
    torres.Reiniciar(cerebro);
    // The world is the base's; the parameter is not used. A battalion that fails to start, or an
    // id that is no living village, ends the tactic again and gives 1.
    if (batallon.Init(mundo, cerebro, civilizacion) != 0 || !DarPuebloVivo()) {
        End();
        return 1;
    }
    // The village's AI record is found through the group's world.
    EnlazarDistribucion();
    return 0;
}

// Undoes what the tactic left in the world, its zone and its centurion inside the village, while
// the base is still active.
void CTacticaGestionPueblo2::End() {
    if (!activa) {
        return;
    }
    if (zonaPueblo != -1 && mundo) {
        mundo->DarListaZonas().Borrar(zonaPueblo);
        zonaPueblo = -1;
    }
    constructores.Vaciar();
    reparadores.Vaciar();
    distribucion.End();
    torres.Vaciar();
    CPueblo* aldea = DarPuebloVivo();
    // Only our own centurion is taken out; another troop in the village stays.
    if (aldea && centurion != -1 && aldea->DarTropaRetenida() == centurion) {
        aldea->SacarTropa();
    }
    batallon.End();
    CTactica::End();
}

bool CTacticaGestionPueblo2::Start() {
    EvaluarPueblo();
    CrearZonaPueblo();
    return true;
}

void CTacticaGestionPueblo2::CrearZonaPueblo() {
    CParejaBandosGrupo* pareja = batallon.DarParametros();
    const CPueblo* aldea = DarPuebloVivo();
    // Stays -1 unless the zone is really added, so End has nothing to delete after a failure.
    zonaPueblo = -1;
    TEntradaZona* entrada = nullptr;
    if (aldea && mundo &&
        mundo->DarListaZonas().AnyadirZonaElipse(aldea->DarPosicion2D(), kRadioZonaPueblo,
                                                 kRadioZonaPueblo, false, &entrada) == 0 &&
        entrada) {
        // The id is kept to delete the zone later and to save it; the group gets the zone itself
        // as its area of attack.
        zonaPueblo = CListaZonas::DarIdZona(entrada);
        if (pareja) {
            pareja->AnyadirZonaAtaque(entrada->zona);
        }
    }
    if (pareja) {
        const TActitudIA* actitud = cerebro ? cerebro->DarActitud() : nullptr;
        // The stance is set even when no zone could be made; a missing attitude counts as no
        // stand.
        const bool stand = actitud && actitud->defensaPuebloStand;
        pareja->PonerOpcion(stand ? PAREJA_ATAQUE_STAND : kOpcionDefensaNormal, true);
    }
}

void CTacticaGestionPueblo2::PonerTiempoTrasCombate(int32_t milisegundos) {
    // Whole ticks, rounded down: 1000 ms give 15. Below 66 ms the result is 0, and
    // PasoSinGuarnicion then has no wait after a fight.
    esperaTrasCombate = milisegundos / kMilisegundosPorTick;
}

// --- troops ---

void CTacticaGestionPueblo2::GetTropas(CLista<int32_t>* tropas) const {
    if (!tropas) {
        return;
    }
    batallon.DarTropas(tropas, nullptr, 0, 0, 0, 0);
    AnyadirLista(tropas, constructores);
    AnyadirLista(tropas, reparadores);
    AnyadirLista(tropas, torres.DarDefensores());
    // The candidate for the post is not added here: PrepararCenturion leaves him in the battalion,
    // whose troops are listed above.
    if (centurion != -1) {
        (void)tropas->Anyadir(centurion);
    }
}

// The first centurion takes the empty post and stays out of the battalion and the distribution. A
// further one joins the battalion like other troops, but with the bits that keep him out of
// fights.
void CTacticaGestionPueblo2::AddTropa(int32_t idTropa, void* /*datos*/) {
    const CTropa* tropa = BuscarTropaViva(mundo, idTropa);
    if (!tropa || idTropa == centurion) {
        return;
    }
    const bool esCenturion = EsTropaCenturion(tropa, cerebro);
    if (centurion == -1 && esCenturion) {
        centurion = idTropa;
        return;
    }
    distribucion.MarcarRehacer();
    batallon.AnyadirTropa(idTropa);
    defendiendo = false;
    CParejaBandosTropa* propios = esCenturion ? batallon.DarDatosMiembro(idTropa) : nullptr;
    if (propios) {
        propios->PonerBitsPropios(kBitsCenturionEnGrupo, true);
    }
}

// Looks in the places a troop can be, one after another, and stops at the first that holds it;
// false means it was in none. The distribution is told in any case.
bool CTacticaGestionPueblo2::QuitarTropa(int32_t idTropa) {
    QuitarDeDistribucion(idTropa);
    if (idTropa == candidatoCenturion) {
        candidatoCenturion = -1;
    }
    if (idTropa == centurion) {
        CPueblo* aldea = DarPuebloVivo();
        if (aldea && aldea->DarTropaRetenida() == centurion) {
            aldea->SacarTropa();
        }
        // The post is cleared before AsegurarCenturion runs, or it would find the troop that is
        // leaving; a successor is sought at once.
        centurion = -1;
        (void)AsegurarCenturion();
        return true;
    }
    for (CLista<int32_t>* lista : {&constructores, &reparadores}) {
        if (auto* nodo = lista->Buscar(idTropa)) {
            lista->QuitarNodo(nodo);
            return true;
        }
    }
    return torres.QuitarDefensor(idTropa) || batallon.QuitarTropa(idTropa);
}

bool CTacticaGestionPueblo2::EstaCombatiendo() const { return batallon.HayAccionEnMarcha(); }

void CTacticaGestionPueblo2::DebugDraw(IRenderContext* contexto) { batallon.DebugDraw(contexto); }

void CTacticaGestionPueblo2::QuitarDeDistribucion(int32_t idTropa) {
    distribucion.QuitarTropa(idTropa);
}

// pronto sets the countdown to 1, so the next step redistributes; otherwise the mark waits for the
// countdown to run out.
void CTacticaGestionPueblo2::Redistribuir(bool pronto) {
    distribucion.MarcarRehacer();
    if (pronto) {
        distribucion.estado.cuentaAtras = kCuentaInmediata;
    }
}

const TDatosIAPueblo* CTacticaGestionPueblo2::DarDatosPueblo() const {
    return distribucion.DarDatosPueblo();
}

bool CTacticaGestionPueblo2::HayTropasGestionadas() {
    if (batallon.NumTropas() > 0 || BuscarTropaViva(mundo, centurion)) {
        return true;
    }
    return HayTropaViva(mundo, constructores) || HayTropaViva(mundo, reparadores) ||
           HayTropaViva(mundo, torres.DarDefensores());
}

void CTacticaGestionPueblo2::ListarTorres(CLista<CEstructura*>* salida) {
    salida->Vaciar();
    // The call below is qualified because the plain name would find this method, not the free
    // function.
    CLista<int32_t> ids;
    ::ListarTorres(mundo, DarDatosPueblo(), &ids);
    for (const auto* nodo = ids.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (CEstructura* torre = BuscarEstructuraViva(mundo, nodo->elemento)) {
            (void)salida->Anyadir(torre);
        }
    }
}

bool CTacticaGestionPueblo2::EsMiembroVivo(int32_t idTropa) const {
    return batallon.ContieneTropa(idTropa) && BuscarTropaViva(mundo, idTropa);
}

// A troop taken from the battalion but left in the distribution could still be given a place
// there.
void CTacticaGestionPueblo2::SacarDelGrupo(int32_t idTropa) {
    (void)batallon.QuitarTropa(idTropa);
    QuitarDeDistribucion(idTropa);
}

// --- the owner's queries ---

bool CTacticaGestionPueblo2::PuedeCederTropa(int32_t idTropa, bool* propia, float* valor) const {
    if (!activa || !propia) {
        return false;
    }
    *propia = true;
    float cesion = 0.0f;
    bool puede = true;
    // Ours but not to be given away: the centurion, the troop becoming one, and the workers. Tower
    // defenders and members paired with a tower can go at the cost kValorCesionTorre, plain
    // members at 0.
    if (idTropa == centurion || idTropa == candidatoCenturion || constructores.Buscar(idTropa) ||
        reparadores.Buscar(idTropa)) {
        puede = false;
    } else if (torres.EsDefensor(idTropa)) {
        cesion = kValorCesionTorre;
    } else if (!batallon.ContieneTropa(idTropa)) {
        *propia = false;
        puede = false;
    } else if (EnTorreDistribucion(distribucion, idTropa)) {
        cesion = kValorCesionTorre;
    }
    if (puede && valor) {
        *valor = cesion;
    }
    return puede;
}

bool CTacticaGestionPueblo2::VaPerdiendo() const { return batallon.EstadoVentaja() == 2; }

int32_t CTacticaGestionPueblo2::PotenciaQueFalta() const { return batallon.DeficitPotencia(); }

int32_t CTacticaGestionPueblo2::PotenciaEnemigaCercana() const {
    const CMemoriaIA* memoria = cerebro ? cerebro->DarMemoria() : nullptr;
    return memoria ? memoria->DarPotenciaRecordadaCerca(distribucion.DarPuntoMinimo(),
                                                        kDistanciaEnemigaCercana)
                   : 0;
}

int32_t CTacticaGestionPueblo2::PotenciaTotal() const {
    int32_t total = batallon.DarPotencia() + torres.PotenciaDefensores(mundo);
    for (const auto* nodo = constructores.DarCabeza(); nodo; nodo = nodo->siguiente) {
        total += PotenciaTropa(BuscarTropaViva(mundo, nodo->elemento));
    }
    return total;
}

// --- the village ---

CPueblo* CTacticaGestionPueblo2::DarPuebloVivo() const {
    // Found by id on each call, so no pointer is held to a village that may be gone. The class
    // code is checked before the cast, as the id could name another kind of structure.
    CEstructura* estructura = BuscarEstructuraViva(mundo, pueblo);
    return estructura && estructura->DarClaseEstructura() == kCodigoClasePueblo
               ? static_cast<CPueblo*>(estructura)
               : nullptr;
}

// Goes by what our player can see: null need not mean that the village has no garrison.
CEstructura* CTacticaGestionPueblo2::DarGuarnicionConocida() const {
    const CPueblo* aldea = DarPuebloVivo();
    const CCivilizacion* civilizacion = DarCivilizacion();
    return aldea && civilizacion ? aldea->DarGuarnicionVisible(civilizacion->DarJugador())
                                 : nullptr;
}

CTropa* CTacticaGestionPueblo2::DarTropaEstacionada() const {
    const CPueblo* aldea = DarPuebloVivo();
    return aldea ? BuscarTropaViva(mundo, aldea->DarTropaRetenida()) : nullptr;
}

bool CTacticaGestionPueblo2::PuebloInviable() const {
    const CPueblo* aldea = DarPuebloVivo();
    const CCivilizacion* civilizacion = DarCivilizacion();
    if (!aldea || !civilizacion) {
        return true;
    }
    const int jugador = civilizacion->DarJugador();
    if (aldea->DarVidaVista(jugador) <= 0) {
        return true;
    }
    // The least people the village needs is one training step of the side's first unit: an
    // increment of 5 at 2 inhabitants each makes 10. Without such a unit the minimum is 0, and the
    // number of people does not rule the village out.
    const TDefRaza* raza = civilizacion->DarRaza();
    const TDefUnidad* primera =
        raza && raza->genera.DarNumElementos() > 0 ? raza->genera[0] : nullptr;
    const int32_t minimo =
        primera ? primera->incrementoEntrenamiento * primera->costeHabitantes : 0;
    // Too few people alone is not the end, because below 10 they grow back. With a minimum of 20,
    // a village of 15 is given up, one of 8 is kept and one of 25 is fine.
    return aldea->DarHabitantesVistos(jugador) < minimo &&
           aldea->DarHabitantes() >= kHabitantesRegeneracion;
}

int32_t CTacticaGestionPueblo2::EstadoPorGuarnicion(const CEstructura* guarnicion,
                                                    const CTropa* estacionada) const {
    const int32_t porDuenya = EstadoPorDuenya(guarnicion);
    if (!estacionada) {
        return porDuenya;
    }
    // A troop of another side than the garrison's makes the village mixed, whichever of the two is
    // ours.
    if (estacionada->DarCivilizacion() != guarnicion->DarCivilizacion()) {
        return E_PUEBLO_MIXTO;
    }
    // Each relation's occupied state follows it: 2 -> 3, 4 -> 5, 6 -> 7.
    return porDuenya + 1;
}

// guarnicion must not be null. A holder that is neither us nor allied counts as enemy;
// ConvertirGuarnicion tells the neutral ones apart afterwards.
int32_t CTacticaGestionPueblo2::EstadoPorDuenya(const CEstructura* guarnicion) const {
    const CCivilizacion* duenya = guarnicion->DarCivilizacion();
    if (duenya == DarCivilizacion()) {
        return E_PUEBLO_PROPIO;
    }
    return CivilizacionesAliadas(duenya, DarCivilizacion()) ? E_PUEBLO_ALIADO : E_PUEBLO_ENEMIGO;
}

// Asks the distribution's phase, not the battalion, so EstaCombatiendo can give a different answer
// in the same update.
bool CTacticaGestionPueblo2::GrupoEnCombate() const {
    return distribucion.estado.fase == FASE_DISTRIBUCION_VIGILANDO;
}

// Judges the village from scratch in a fixed order: lost, no known garrison, then holder and
// occupant. It also acts on the result: our troop inside is offered the centurion's post, and an
// empty village of ours has the centurion sent in unless the group is fighting.
void CTacticaGestionPueblo2::EvaluarPueblo() {
    if (!DarPuebloVivo() || PuebloInviable()) {
        estadoPueblo = E_PUEBLO_PERDIDO;
        return;
    }
    const CEstructura* guarnicion = DarGuarnicionConocida();
    if (!guarnicion) {
        estadoPueblo = E_PUEBLO_SIN_GUARNICION;
        return;
    }
    const CTropa* estacionada = DarTropaEstacionada();
    estadoPueblo = EstadoPorGuarnicion(guarnicion, estacionada);
    if (estadoPueblo == E_PUEBLO_PROPIO_OCUPADO) {
        puebloPropioOcupado = true;
        puebloAbandonado = false;
        PonerCenturion(estacionada->DarHandle());
    } else if (estadoPueblo == E_PUEBLO_PROPIO && !GrupoEnCombate()) {
        MeterCenturion();
    }
}

void CTacticaGestionPueblo2::CambiarBandoGuarnicion() {
    if (CEstructura* guarnicion = DarGuarnicionConocida()) {
        guarnicion->CambiarDuenyo(DarCivilizacion());
    }
}

// A garrison a neutral side holds passes to the side that holds its village, as it does to a
// troop of any side that walks into the village; an ally's or an enemy's only when the owner
// says so.
bool CTacticaGestionPueblo2::ConvertirGuarnicion(int32_t estado) const {
    if (estado == E_PUEBLO_ALIADO) {
        return convertirAliada;
    }
    const CEstructura* guarnicion = DarGuarnicionConocida();
    const CCivilizacion* duenya = guarnicion ? guarnicion->DarCivilizacion() : nullptr;
    return convertirEnemiga || (duenya && duenya->EsNeutral());
}

// --- the update ---

void CTacticaGestionPueblo2::ActualizarCandidato() {
    const CTropa* candidato = BuscarTropaViva(mundo, candidatoCenturion);
    // Dropped when he is dead and also when the change is over; a finished centurion is then found
    // among the battalion's members by AsegurarCenturion.
    if (!candidato || !TransformandoACenturion(candidato)) {
        candidatoCenturion = -1;
    }
}

void CTacticaGestionPueblo2::Update() {
    if (!activa) {
        return;
    }
    // Done first, so whatever asks for a centurion below sees whether a change is still running.
    ActualizarCandidato();
    distribucion.Paso();
    // Checked here because steps such as PasoPropio do not look for a lost village themselves. The
    // state set here is handled in the same update by ActualizarEstado, which evaluates once more
    // and then resumes or aborts.
    if (!DarPuebloVivo() || PuebloInviable()) {
        if (estadoPueblo == E_PUEBLO_PROPIO_OCUPADO) {
            puebloAbandonado = true;
            puebloPropioOcupado = false;
        }
        estadoPueblo = E_PUEBLO_PERDIDO;
    }
    if (gestionTorres) {
        torres.ActualizarTorres(*this);
    }
    ActualizarEstado();
    // Comes last, so workers ordered above are released in the same update when enemies show up or
    // the fight is being lost.
    PasoCombate();
}

void CTacticaGestionPueblo2::ActualizarEstado() {
    const int32_t antes = estadoPueblo;
    switch (estadoPueblo) {
        case E_PUEBLO_SIN_GUARNICION:
            PasoSinGuarnicion();
            break;
        case E_PUEBLO_PROPIO:
            PasoPropio();
            break;
        case E_PUEBLO_PROPIO_OCUPADO:
            PasoPropioOcupado();
            break;
        case E_PUEBLO_ALIADO:
        case E_PUEBLO_ENEMIGO: {
            EvaluarPueblo();
            // Turned only if the fresh evaluation still gives the same state. The change of holder
            // shows in estadoPueblo at the next update.
            if (estadoPueblo == antes && ConvertirGuarnicion(antes)) {
                CambiarBandoGuarnicion();
            }
            break;
        }
        case E_PUEBLO_ALIADO_OCUPADO:
        case E_PUEBLO_ENEMIGO_OCUPADO:
            EvaluarPueblo();
            if (estadoPueblo == E_PUEBLO_PROPIO_OCUPADO) {
                puebloPropioOcupado = true;
            }
            break;
        // A lost village gets one more look: the tactic resumes if the village is viable again and
        // aborts itself if not.
        case E_PUEBLO_PERDIDO:
            EvaluarPueblo();
            if (estadoPueblo != E_PUEBLO_PERDIDO) {
                (void)CTactica::Reanudar();
            } else {
                Abortar();
            }
            break;
        case E_PUEBLO_MIXTO:
            EvaluarPueblo();
            break;
        default:
            break;
    }
}

void CTacticaGestionPueblo2::PasoSinGuarnicion() {
    if (const CEstructura* guarnicion = DarGuarnicionConocida()) {
        estadoPueblo = EstadoPorDuenya(guarnicion);
        // The builders have no garrison left to build here, so they return to the battalion.
        if (estadoPueblo == E_PUEBLO_PROPIO) {
            SoltarConstructores();
        }
        return;
    }
    // The wait is refilled during a fight and runs down after it. With 3 ticks, the first two
    // quiet updates return below and the third works again.
    if (EstaCombatiendo()) {
        esperaCombateRestante = esperaTrasCombate;
    } else if (esperaCombateRestante > 0) {
        --esperaCombateRestante;
    }
    if (esperaCombateRestante != 0) {
        return;
    }
    // With no known garrison the target can only be the village itself, and its repair goes before
    // building.
    if (CEstructura* objetivo = DarObjetivoReparacion()) {
        Reparar(objetivo);
    } else {
        ConstruirGuarnicion();
        SoltarReparadores();
    }
    AcercarCenturion();
}

void CTacticaGestionPueblo2::PasoPropio() {
    const CEstructura* guarnicion = DarGuarnicionConocida();
    if (!guarnicion) {
        estadoPueblo = E_PUEBLO_SIN_GUARNICION;
        return;
    }
    // Judged anew because the garrison may have changed hands since; the new state's own step runs
    // in the next update.
    estadoPueblo = EstadoPorDuenya(guarnicion);
    if (estadoPueblo != E_PUEBLO_PROPIO) {
        return;
    }
    if (CEstructura* objetivo = DarObjetivoReparacion()) {
        Reparar(objetivo);
    } else {
        SoltarReparadores();
    }
    const CTropa* estacionada = DarTropaEstacionada();
    if (!estacionada) {
        if (!GrupoEnCombate()) {
            MeterCenturion();
        }
        return;
    }
    if (estacionada->DarCivilizacion() != DarCivilizacion()) {
        estadoPueblo = E_PUEBLO_MIXTO;
        return;
    }
    estadoPueblo = E_PUEBLO_PROPIO_OCUPADO;
    puebloPropioOcupado = true;
    puebloAbandonado = false;
    PonerCenturion(estacionada->DarHandle());
}

void CTacticaGestionPueblo2::PasoPropioOcupado() {
    const CTropa* estacionada = DarTropaEstacionada();
    const CCivilizacion* propia = DarCivilizacion();
    // The first test that applies decides. The last two branches mean nothing has changed, and
    // they only look after the repairs.
    if (!estacionada) {
        estadoPueblo = E_PUEBLO_PROPIO;
    } else if (estacionada->DarCivilizacion() != propia) {
        estadoPueblo = CivilizacionesAliadas(estacionada->DarCivilizacion(), propia)
                           ? E_PUEBLO_ALIADO_OCUPADO
                           : E_PUEBLO_ENEMIGO_OCUPADO;
    } else if (const CEstructura* guarnicion = DarGuarnicionConocida(); !guarnicion) {
        estadoPueblo = E_PUEBLO_SIN_GUARNICION;
    } else if (guarnicion->DarCivilizacion() != propia) {
        estadoPueblo = E_PUEBLO_MIXTO;
    } else if (CEstructura* objetivo = DarObjetivoReparacion()) {
        Reparar(objetivo);
    } else {
        SoltarReparadores();
    }
    if (estadoPueblo != E_PUEBLO_PROPIO_OCUPADO) {
        puebloAbandonado = true;
    }
}

// --- combat ---

bool CTacticaGestionPueblo2::HayLuchadorComun() {
    // One member outside the special roles is enough. Centurions, medics, explorers, troops with a
    // machine and those without a behaviour do not count.
    for (const auto* nodo = batallon.DarMiembros().DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CTropa* tropa = batallon.DarTropa(nodo->elemento);
        if (tropa && tropa->DarComportamiento() && !EsTropaCenturion(tropa, cerebro) &&
            !EsTropaMedico(tropa, cerebro) && !EsTropaExplorador(tropa, cerebro) &&
            !TieneMaquinaTropa(tropa)) {
            return true;
        }
    }
    return false;
}

void CTacticaGestionPueblo2::VerEnemigosTrabajadores(CLista<int32_t>* enemigos) const {
    std::vector<CTropa*> vistos;
    for (const CLista<int32_t>* lista : {&constructores, &reparadores}) {
        for (const auto* nodo = lista->DarCabeza(); nodo; nodo = nodo->siguiente) {
            BuscarEnemigosEnVisionTropa(nodo->elemento, mundo, DarCivilizacion(), &vistos);
        }
    }
    for (const CTropa* tropa : vistos) {
        (void)enemigos->Anyadir(tropa->DarHandle());
    }
}

void CTacticaGestionPueblo2::PasoCombate() {
    if (!EstaCombatiendo()) {
        if (!defendiendo) {
            CLista<int32_t> enemigos;
            // The workers' sightings matter only when no ordinary fighter is there to deal with
            // them.
            if (!HayLuchadorComun()) {
                VerEnemigosTrabajadores(&enemigos);
            }
            if (enemigos.DarNumElementos() > 0) {
                // The workers become members again first, so that the position and the action
                // ordered next include them.
                SoltarConstructores();
                SoltarReparadores();
                TVector2D centro;
                CentroListaHandles(&enemigos, mundo, &centro);
                batallon.OcuparPosicion(centro, 0.0f, E_ACTITUD_OFENSIVA);
                batallon.IniciarAccion();
                defendiendo = true;
            }
        } else {
            std::vector<CTropa*> vistos;
            // A defence ends when no member sees an enemy any more; one sighting is enough to stop
            // looking.
            for (const auto* nodo = batallon.DarMiembros().DarCabeza(); nodo && vistos.empty();
                 nodo = nodo->siguiente) {
                BuscarEnemigosEnVisionTropa(nodo->elemento->idTropa, mundo, DarCivilizacion(),
                                            &vistos);
            }
            defendiendo = !vistos.empty();
        }
    }
    // In a fight that is being lost the workers go to the battalion; in a defence they have
    // already done so.
    if (EstaCombatiendo() && VaPerdiendo() && !defendiendo) {
        SoltarConstructores();
        SoltarReparadores();
    }
}

// --- work ---

bool CTacticaGestionPueblo2::PuedeTrabajar() {
    // No work in a defence, and no limits in peace. In a fight it depends on how far the work is
    // and on how the fight goes.
    if (defendiendo) {
        return false;
    }
    if (!EstaCombatiendo()) {
        return true;
    }
    const CPueblo* aldea = DarPuebloVivo();
    const CCivilizacion* civilizacion = DarCivilizacion();
    if (!aldea || !civilizacion) {
        return false;
    }
    const int jugador = civilizacion->DarJugador();
    const CEstructura* obra = CTorresPueblo::DarConstruccionDeConstructores(*this);
    // With a garrison standing, work at 60% stops, and at 85% it goes on unless the fight is being
    // lost. Without a garrison, work at 85% goes on even then, and below 80% only while the fight
    // is not being lost.
    if (aldea->TieneGuarnicion()) {
        if (!obra) {
            obra = torres.DarConstruccionPueblo(*this);
        }
        if (!obra && torres.DarEstado() != TORRES_DECIDIENDO &&
            torres.DarEstado() != TORRES_CONSTRUYENDO) {
            return false;
        }
        if (obra && PorcentajeVisto(obra, jugador) < kPorcentajeObraAvanzada) {
            return false;
        }
    } else if (obra && PorcentajeVisto(obra, jugador) >= kPorcentajeObraAvanzada) {
        return true;
    }
    return !VaPerdiendo();
}

int32_t CTacticaGestionPueblo2::ElegirReparacion() {
    const CEstructura* objetivo = DarObjetivoReparacion();
    return objetivo ? objetivo->DarHandle() : -1;
}

// The village comes before its garrison, and an unviable village gets no repairs at all.
CEstructura* CTacticaGestionPueblo2::DarObjetivoReparacion() const {
    const CCivilizacion* civilizacion = DarCivilizacion();
    CPueblo* aldea = DarPuebloVivo();
    if (!aldea || !civilizacion || PuebloInviable()) {
        return nullptr;
    }
    const int jugador = civilizacion->DarJugador();
    if (NecesitaReparacion(aldea, jugador)) {
        return aldea;
    }
    CEstructura* guarnicion = DarGuarnicionConocida();
    return NecesitaReparacion(guarnicion, jugador) ? guarnicion : nullptr;
}

const TDefEstructura* CTacticaGestionPueblo2::DarDefGuarnicion() const {
    const CCivilizacion* civilizacion = DarCivilizacion();
    const TDefRaza* raza = civilizacion ? civilizacion->DarRaza() : nullptr;
    return raza ? BuscarDefEstructura(raza->guarnicion) : nullptr;
}

// The number of men wanted, held to what the structure can take: 20 wanted and 12 allowed give 12.
// Without an attitude it is 0, and callers pass 0 when there is no definition, so nobody is
// called.
int32_t CTacticaGestionPueblo2::DarNecesidadConstructores(int32_t maximoDefinicion) const {
    const TActitudIA* actitud = cerebro ? cerebro->DarActitud() : nullptr;
    const int32_t minimas = actitud ? actitud->minimasUnidadesConstruyendo : 0;
    return std::min(minimas, maximoDefinicion);
}

// Also cleans the list: ids of the dead are taken out on the way, which is why the next node is
// read before the current one may go. Idle troops stay listed but add nothing.
int32_t CTacticaGestionPueblo2::HombresTrabajando(CLista<int32_t>* lista, bool reparando) {
    int32_t hombres = 0;
    auto* nodo = lista->DarCabeza();
    while (nodo) {
        auto* siguiente = nodo->siguiente;
        const CTropa* tropa = BuscarTropaViva(mundo, nodo->elemento);
        if (!tropa) {
            lista->QuitarNodo(nodo);
        } else if (Trabajando(tropa, reparando)) {
            hombres += NumSoldados(tropa);
        }
        nodo = siguiente;
    }
    return hombres;
}

bool CTacticaGestionPueblo2::ConstructoresSuficientes(const TDefEstructura* definicion) {
    const TDefEstructura* def = definicion ? definicion : DarDefGuarnicion();
    const int32_t maximo = def ? def->maxConstruir : 0;
    return HombresTrabajando(&constructores, false) >= DarNecesidadConstructores(maximo);
}

void CTacticaGestionPueblo2::Reparar(CEstructura* objetivo) {
    const TDefEstructura* garrison = DarDefGuarnicion();
    if (defendiendo || !PuedeTrabajar() ||
        HombresTrabajando(&reparadores, true) >=
            DarNecesidadConstructores(garrison ? garrison->maxConstruir : 0)) {
        return;
    }
    const TDefEstructura* def = objetivo->DarDefEstructura();
    int32_t necesidad = DarNecesidadConstructores(def ? def->maxReparar : 0);
    const int32_t idObjetivo = objetivo->DarHandle();
    // Those already listed come first: men at work count, idle ones are ordered again and count
    // only if the order is taken. The need can drop below 0, as a troop of 12 against a need of 10
    // leaves -2.
    for (const auto* nodo = reparadores.DarCabeza(); nodo; nodo = nodo->siguiente) {
        CTropa* tropa = BuscarTropaViva(mundo, nodo->elemento);
        if (tropa && (Trabajando(tropa, true) ||
                      (tropa->PuedeReparar(objetivo) && tropa->Reparar(idObjetivo, 0)))) {
            necesidad -= NumSoldados(tropa);
        }
    }
    // During a fight the present repairers go on, but no others are taken.
    if (EstaCombatiendo()) {
        return;
    }
    // Builders are borrowed only once there is a garrison; until then they have to build it.
    if (estadoPueblo != E_PUEBLO_SIN_GUARNICION) {
        auto* nodo = constructores.DarCabeza();
        while (nodo && necesidad > 0) {
            auto* siguiente = nodo->siguiente;
            CTropa* tropa = BuscarTropaViva(mundo, nodo->elemento);
            if (tropa && tropa->PuedeReparar(objetivo)) {
                (void)tropa->Reparar(idObjetivo, 0);
                (void)reparadores.Anyadir(nodo->elemento);
                constructores.QuitarNodo(nodo);
                necesidad -= NumSoldados(tropa);
            }
            nodo = siguiente;
        }
    }
    ReclutarReparadores(objetivo, &necesidad);
}

void CTacticaGestionPueblo2::ReclutarReparadores(CEstructura* objetivo, int32_t* necesidad) {
    const CDefTipoTropa* tipos = cerebro ? cerebro->DarDefTipoTropa() : nullptr;
    // Troops that cannot take the job wait here until the loop is over. Put back at once, the
    // battalion could offer the same one again and the loop might not end.
    CLista<int32_t> apartadas;
    while (*necesidad > 0 && tipos) {
        const int32_t id = batallon.QuitarTropaDeGrupo(kGrupoConstructor, tipos);
        CTropa* reparador = id != -1 ? BuscarTropaViva(mundo, id) : nullptr;
        if (!reparador) {
            break;
        }
        if (reparador->PuedeReparar(objetivo) && reparador->Reparar(objetivo->DarHandle(), 0)) {
            QuitarDeDistribucion(id);
            (void)reparadores.Anyadir(id);
            *necesidad -= NumSoldados(reparador);
        } else {
            (void)apartadas.Anyadir(id);
        }
    }
    batallon.AnyadirTropas(&apartadas);
}

// Builders are sought in steps: those already listed, then recruits from the battalion, then
// conversions if constructoresLigeros allows. The same necesidad is passed through the steps, and
// a fight stops them after the first.
void CTacticaGestionPueblo2::ConstruirGuarnicion() {
    const TDefEstructura* def = DarDefGuarnicion();
    if (!PuedeTrabajar() || ConstructoresSuficientes(def)) {
        return;
    }
    int32_t necesidad = DarNecesidadConstructores(def ? def->maxConstruir : 0);
    const int32_t idPueblo = pueblo;
    // The job as a test and an order. Both capture the village's id by value, so they do not
    // depend on this object.
    const TTrabajoConstructores trabajo{
        [idPueblo](const CTropa* tropa) { return tropa->PuedeConstruirGuarnicion(idPueblo); },
        [idPueblo](CTropa* tropa) { (void)tropa->OrdenConstruirGuarnicion(idPueblo, 0); }};
    CTorresPueblo::OrdenarConstructores(*this, trabajo, &necesidad, nullptr);
    if (!EstaCombatiendo()) {
        CTorresPueblo::ReclutarConstructores(*this, trabajo, &necesidad, nullptr);
        if (constructoresLigeros) {
            CTorresPueblo::ConvertirEnConstructores(*this, &necesidad, DarPotenciaTipoTropa);
        }
    }
    constructoresCortos = necesidad > 0;
    ActualizarListas();
}

void CTacticaGestionPueblo2::ActualizarListas() {
    // Emptied first; the calls after it only add, so a troop that has left would otherwise stay
    // protected.
    VaciarProteccion();
    ProtegerBosqueDistancia();
    ProtegerCenturionYConstructores();
}

void CTacticaGestionPueblo2::SoltarConstructores() { SoltarLista(&constructores); }

void CTacticaGestionPueblo2::SoltarReparadores() { SoltarLista(&reparadores); }

void CTacticaGestionPueblo2::SoltarLista(CLista<int32_t>* lista) {
    // PasoPropio releases the repairers whenever nothing needs repair, so an empty list must not
    // ask for a new distribution each time.
    if (lista->DarNumElementos() == 0) {
        return;
    }
    batallon.AnyadirTropas(lista);
    lista->Vaciar();
    Redistribuir(true);
}

// --- member pairs ---

void CTacticaGestionPueblo2::VaciarProteccion() {
    for (const auto* nodo = batallon.DarMiembros().DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (CParejaBandosTropa* pareja = nodo->elemento->parametros) {
            (void)pareja->DarProteger().Init();
        }
    }
}

// The ids are handles, so a structure can be protected too, as ProtegerGuarnicion does. Members
// without a pair are passed over.
void CTacticaGestionPueblo2::ProtegerConLista(const CLista<int32_t>& ids, float peso) {
    for (const auto* nodo = batallon.DarMiembros().DarCabeza(); nodo; nodo = nodo->siguiente) {
        CParejaBandosTropa* pareja = nodo->elemento->parametros;
        for (const auto* id = ids.DarCabeza(); pareja && id; id = id->siguiente) {
            pareja->AnyadirTropaProteger(id->elemento, peso);
        }
    }
}

void CTacticaGestionPueblo2::ProtegerCenturionYConstructores() {
    if (centurion != -1) {
        CLista<int32_t> solo;
        (void)solo.Anyadir(centurion);
        ProtegerConLista(solo, kPesoProtegerCenturion);
    }
    ProtegerConstructores();
}

void CTacticaGestionPueblo2::ProtegerConstructores() {
    ProtegerConLista(constructores, kPesoProtegerConstructor);
}

void CTacticaGestionPueblo2::ProtegerGuarnicion() {
    const CEstructura* guarnicion = DarGuarnicionConocida();
    if (!guarnicion) {
        return;
    }
    CLista<int32_t> sola;
    (void)sola.Anyadir(guarnicion->DarHandle());
    ProtegerConLista(sola, kPesoProtegerGuarnicion);
}

void CTacticaGestionPueblo2::ProtegerBosqueDistancia() {
    const CDefTipoTropa* tipos = cerebro ? cerebro->DarDefTipoTropa() : nullptr;
    if (!tipos) {
        return;
    }
    // Two passes, because the whole group has to be known before it can be handed out. With 5
    // members and 2 in the group, the other 3 get both ids and the 2 get none.
    CLista<int32_t> distancia;
    for (const auto* nodo = batallon.DarMiembros().DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CTropa* tropa = batallon.DarTropa(nodo->elemento);
        if (tropa && tipos->TropaEnGrupo(tropa, kGrupoBosqueDistancia)) {
            (void)distancia.Anyadir(nodo->elemento->idTropa);
        }
    }
    for (const auto* nodo = batallon.DarMiembros().DarCabeza(); nodo; nodo = nodo->siguiente) {
        CParejaBandosTropa* pareja = nodo->elemento->parametros;
        if (!pareja || distancia.Buscar(nodo->elemento->idTropa)) {
            continue;
        }
        for (const auto* id = distancia.DarCabeza(); id; id = id->siguiente) {
            pareja->AnyadirTropaProteger(id->elemento, kPesoProtegerDistancia);
        }
    }
}

// --- centurion ---

CTropa* CTacticaGestionPueblo2::AsegurarCenturion() {
    // Three tries: the living holder, a centurion of our side in the battalion, and last a troop
    // that starts to change. In the last case the result is null for now, and sinCenturion becomes
    // true only if no change could be started.
    if (CTropa* actual = BuscarTropaViva(mundo, centurion)) {
        sinCenturion = false;
        return actual;
    }
    for (const auto* nodo = batallon.DarMiembros().DarCabeza(); nodo; nodo = nodo->siguiente) {
        CTropa* tropa = batallon.DarTropa(nodo->elemento);
        if (tropa && tropa->DarCivilizacion() == DarCivilizacion() &&
            EsTropaCenturion(tropa, cerebro)) {
            centurion = tropa->DarHandle();
            // Takes the troop out of the list being walked, so the loop has to end here.
            SacarDelGrupo(centurion);
            sinCenturion = false;
            return tropa;
        }
    }
    centurion = -1;
    if (!PrepararCenturion()) {
        sinCenturion = true;
    }
    return nullptr;
}

bool CTacticaGestionPueblo2::PrepararCenturion() {
    // A change under way is enough; a second troop is not spent.
    if (candidatoCenturion != -1) {
        return true;
    }
    CTropa* elegida = nullptr;
    for (const auto* nodo = batallon.DarMiembros().DarCabeza(); nodo; nodo = nodo->siguiente) {
        CTropa* tropa = batallon.DarTropa(nodo->elemento);
        if (!tropa || !tropa->PuedeTransformarACenturion(false)) {
            continue;
        }
        const int32_t potencia = DarPotenciaTipoTropa(tropa);
        const int32_t mejor = elegida ? DarPotenciaTipoTropa(elegida) : 0;
        // The weakest type is chosen, and among equals the one with fewer men. Powers 5, 3 and 3
        // with 10, 12 and 8 men give the third.
        if (!elegida || potencia < mejor ||
            (potencia == mejor && NumSoldados(tropa) < NumSoldados(elegida))) {
            elegida = tropa;
        }
    }
    if (!elegida || !elegida->TransformarACenturion()) {
        return false;
    }
    candidatoCenturion = elegida->DarHandle();
    return true;
}

void CTacticaGestionPueblo2::PonerCenturion(int32_t idTropa) {
    // Takes living battalion members only, so naming the centurion already in post or a stranger
    // changes nothing.
    if (idTropa == centurion || !EsMiembroVivo(idTropa)) {
        return;
    }
    const int32_t anterior = centurion;
    SacarDelGrupo(idTropa);
    // Must be set before the former one is handed to AddTropa, which ignores the troop in post and
    // gives an empty post to the first centurion it gets.
    centurion = idTropa;
    if (anterior != -1) {
        AddTropa(anterior, nullptr);
    }
}

void CTacticaGestionPueblo2::AcercarCenturion() {
    if (EstaCombatiendo()) {
        return;
    }
    CTropa* tropa = BuscarTropaViva(mundo, centurion);
    const CPueblo* aldea = DarPuebloVivo();
    if (!tropa || !aldea) {
        return;
    }
    TVector2D entrada;
    aldea->DarPuntoEntrada(&entrada);
    const TVector2D posicion = tropa->DarPosicion2D();
    const float dx = posicion.x - entrada.x;
    const float dz = posicion.z - entrada.z;
    // A squared distance of 2 is about 1.4 cells. Only a still troop is ordered, so a walk under
    // way is not started anew on every update.
    if (dx * dx + dz * dz > kDistancia2EntradaCenturion && EstaTropaQuieta(tropa) &&
        tropa->PuedeMoverse()) {
        (void)tropa->Mover(entrada, 0, -1);
    }
}

void CTacticaGestionPueblo2::MeterCenturion() {
    CTropa* tropa = BuscarTropaViva(mundo, centurion);
    CPueblo* aldea = DarPuebloVivo();
    // An entry under way or an occupied village blocks the order, so this can be called on every
    // update without repeating it.
    if (tropa && aldea && tropa->DarCivilizacion() == DarCivilizacion() &&
        aldea->DarTropaRetenida() == -1 && !tropa->DarControl().DarAccionEntrar(pueblo) &&
        tropa->PuedeMoverse() && tropa->PuedeEntrar(aldea)) {
        (void)tropa->OrdenEntrar(aldea, 0);
    }
    // Rebuilt whether or not he was ordered in: from here on the garrison is protected instead of
    // the builders and the centurion.
    VaciarProteccion();
    ProtegerBosqueDistancia();
    ProtegerGuarnicion();
}

bool CTacticaGestionPueblo2::DebeAyudarCenturion() {
    // The ban wins over the request. Without either, he is free to help unless our occupied
    // village is training troops.
    if (centurionProhibido) {
        return false;
    }
    if (centurionAyuda || estadoPueblo != E_PUEBLO_PROPIO_OCUPADO) {
        return true;
    }
    const CPueblo* aldea = DarPuebloVivo();
    return aldea && !aldea->EstaEntrenando();
}

void CTacticaGestionPueblo2::CenturionAlCombate() {
    CTropa* tropa = BuscarTropaViva(mundo, centurion);
    if (!tropa) {
        return;
    }
    CPueblo* aldea = DarPuebloVivo();
    // Inside the village he has to come out first; outside, whatever he was doing is stopped.
    if (aldea && aldea->DarTropaRetenida() == centurion) {
        aldea->SacarTropa();
    } else {
        DetenerTropa(tropa);
    }
    const int32_t id = centurion;
    // The post is emptied and he joins the battalion directly. AddTropa would put him straight
    // back in the empty post.
    centurion = -1;
    batallon.AnyadirTropa(id);
}

void CTacticaGestionPueblo2::CenturionProtegido() {
    if (!BuscarTropaViva(mundo, centurion)) {
        return;
    }
    // Decides whether he leaves his post for the group. He keeps it when the village is ours or
    // lost, and also when the switch to turn the ally's or enemy's garrison is on.
    switch (estadoPueblo) {
        case E_PUEBLO_SIN_EVALUAR:
        case E_PUEBLO_SIN_GUARNICION:
        case E_PUEBLO_ALIADO_OCUPADO:
        case E_PUEBLO_ENEMIGO_OCUPADO:
        case E_PUEBLO_MIXTO:
            break;
        case E_PUEBLO_ALIADO:
            if (convertirAliada) {
                return;
            }
            break;
        case E_PUEBLO_ENEMIGO:
            if (convertirEnemiga) {
                return;
            }
            break;
        default:
            return;
    }
    // Prepared before he joins, so he has the bits from the start. The pair is handed over and not
    // freed here; if there is no memory he joins with a null one.
    auto* pareja = new (std::nothrow) CParejaBandosTropa();
    if (pareja) {
        (void)pareja->Init();
        pareja->PonerBitsPropios(kBitsCenturionEnGrupo, true);
    }
    const int32_t id = centurion;
    centurion = -1;
    batallon.AnyadirTropa(id, pareja);
}

// --- save ---

int CTacticaGestionPueblo2::SerializarListas(CArchivo* archivo,
                                             CContextoSerializacion* contexto) {
    // One fixed sequence for saving and loading; the tower defenders and the timer lie between and
    // after this class's own fields.
    int resultado = 0;
    SerializarSiOk32(archivo, contexto, &resultado, &centurion);
    for (CLista<int32_t>* lista : {&constructores, &reparadores}) {
        if (resultado == 0 && archivo->SerializarListaEnteros(lista) != 0) {
            resultado = 1;
        }
    }
    if (resultado == 0) {
        resultado = torres.SerializarDefensores(archivo);
    }
    SerializarSiOk32(archivo, contexto, &resultado, &candidatoCenturion);
    if (resultado == 0) {
        resultado = torres.SerializarTemporizador(archivo);
    }
    return resultado;
}

int CTacticaGestionPueblo2::Serialize(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) {
        resultado = CTactica::Serialize(archivo, contexto);
    }
    // Fields of the distribution and the towers are spread through the record among the tactic's
    // own, so the sequence must stay the same in both directions.
    TEstadoDistribucion& estadoDistribucion = distribucion.estado;
    Serializar32SiOk(archivo, contexto, &resultado,
                     {&estadoDistribucion.cuentaAtras, &pueblo, &estadoPueblo,
                      &estadoDistribucion.fase, &estadoDistribucion.paso});
    if (resultado == 0) {
        resultado = torres.SerializarEstado(archivo);
    }
    SerializarBoolsSiOk(archivo, &resultado, {&sinCenturion, &constructoresCortos});
    if (resultado == 0) {
        resultado = torres.SerializarPeticion(archivo);
    }
    SerializarBoolsSiOk(archivo, &resultado, {&convertirAliada, &convertirEnemiga, &defendiendo});
    SerializarSiOk32(archivo, contexto, &resultado, &valorDuenyo);
    SerializarBoolsSiOk(archivo, &resultado,
                        {&gestionTorres, &gestionDefensoresTorres, &centurionAyuda,
                         &centurionProhibido, &reservaFlag, &constructoresLigeros});
    SerializarObjetoSiOk(archivo, contexto, &resultado, &batallon);
    if (resultado == 0) {
        resultado = SerializarListas(archivo, contexto);
    }
    if (resultado == 0 && !archivo->Escribiendo()) {
        // On load the distribution needs its village and group before it reads its own part, and
        // both have been read by now.
        EnlazarDistribucion();
    }
    SerializarObjetoSiOk(archivo, contexto, &resultado, &distribucion);
    SerializarSiOk32(archivo, contexto, &resultado, &zonaPueblo);
    SerializarBoolsSiOk(archivo, &resultado, {&puebloPropioOcupado, &puebloAbandonado});
    if (resultado == 0) {
        resultado = torres.SerializarCuenta(archivo);
    }
    Serializar32SiOk(archivo, contexto, &resultado,
                     {&estadoDistribucion.torresSinLlenar, &esperaTrasCombate,
                      &esperaCombateRestante});
    PasoBloqueSiOk(archivo, &resultado);
    if (resultado == 0 && !archivo->Escribiendo()) {
        // The AI data record is not saved: the village's is found again, and the tower state
        // must fit it.
        EnlazarDistribucion();
        resultado = torres.ComprobarCarga(DarDatosPueblo());
    }
    return resultado;
}
