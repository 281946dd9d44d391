/*
 * Runs the defence of one fortress as a two-phase step driven by its own tick counter. In the
 * quiet phase it posts troops at the gates, on the walls and behind the structures, and a periodic
 * scan for enemies switches it to combat. There, each scan groups the attackers, rebuilds the
 * target list and runs the response of each troop role, until enough scans in a row find nothing.
 * Troops are kept as ids in one list per role and looked up again at each use, so a dead troop
 * drops out by itself. Init has to come before Start, because it clears the state that Start and
 * Update work on.
 */
#include "ai/tactics/TacticaDefensaFortaleza.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "ai/analysis/BusquedasEnemigos.h"
#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/OrdenesIA.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/tactics/RespuestasDefensaFortaleza.h"
#include "base/Archivo.h"
#include "base/Geometria.h"
#include "combat/ComportamientoTropa.h"
#include "defs/DefUnidad.h"
#include "defs/TiposTropa.h"
#include "map/Fortaleza.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "map/PlanificadorGrupos.h"
#include "map/SegmentoMuralla.h"
#include "script/ValorScript.h"
#include "structures/Estructura.h"
#include "structures/Puerta.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

constexpr const char* kNombreTacticaDefensaFortaleza = "CTacticaDefensaFortaleza";

// The role each troop group names, in the order a new troop is tested against them.
struct TGrupoRol {
    const char* grupo;
    int32_t rol;
};
// The first match wins, so a troop that belongs to two of these groups takes the role of the
// earlier entry. A troop in none of them is filed under DEFENSA_OTRAS.
constexpr TGrupoRol kGruposRol[] = {
    {"FORT_MELEE", DEFENSA_MELEE},
    {"FORT_PIQUEROS", DEFENSA_PIQUEROS},
    {"FORT_DISTANCIA", DEFENSA_ARQUEROS},
    {"FORT_CABALLERIA", DEFENSA_CABALLERIA},
};
// The order QuitarTropa searches and the order the save record holds the lists in.
constexpr int32_t kOrdenBusquedaRoles[] = {DEFENSA_MELEE, DEFENSA_PIQUEROS, DEFENSA_CABALLERIA,
                                           DEFENSA_ARQUEROS, DEFENSA_OTRAS};
// The record stores no role beside a list, only the lists one after another. Reading walks this
// same order, so a changed order would put troops from an existing save under the wrong role.
constexpr int32_t kOrdenGuardadoRoles[] = {DEFENSA_ARQUEROS, DEFENSA_CABALLERIA, DEFENSA_MELEE,
                                           DEFENSA_PIQUEROS, DEFENSA_OTRAS};

// Unit bases that count as siege machines.
constexpr const char* kBasesMaquina[] = {"TORRE_ASALTO", "ARIETE", "ESCALA"};

// Gates: the inner point lies this far behind the gate; a post there must be passable for a
// large troop with these masks, else one of these many spiral points around it is taken.
constexpr float kFondoPuerta = 2.0f;
constexpr uint32_t kMascaraCasillaPuerta = 0xC1;
constexpr uint32_t kMascaraTerrenoPuerta = 0x984;
constexpr int kPuntosEspiralPuerta = 20;
// Walls: a joint at least this long is a post of its own; a danger point this near a post's
// point keeps archers away.
constexpr float kLargoPuestoMuralla = 9.0f;
// A plain distance, squared where it is compared, unlike kDistancia2Grupo, which is already a
// square.
constexpr float kDistanciaPeligro = 5.0f;
// Cavalry: 3 behind a structure, then up to 8 further while the ground stays passable.
constexpr float kFondoCaballeria = 3.0f;
constexpr float kEmpujeCaballeria = 8.0f;
constexpr float kPasoEmpuje = 0.5f;
// Attackers closer than 7 (squared) join one cluster.
constexpr float kDistancia2Grupo = 49.0f;
// A threat of a structure: a ranged attacker reaching this far, within this share of its range.
constexpr float kRangoAmenaza = 10.0f;
constexpr float kFactorRangoAmenaza = 1.3f;

// A troop without a unit definition or without a base counts as an ordinary attacker, not as a
// machine.
bool EsMaquinaAsedio(const CTropa* tropa) {
    const TDefUnidad* tipo = tropa->DarDefUnidad();
    if (!tipo || !tipo->base) {
        return false;
    }
    for (const char* base : kBasesMaquina) {
        if (tipo->base == InternarNombre(base)) {
            return true;
        }
    }
    return false;
}

// Keeps the order in which ids were first found and holds each id once. An enemy in reach of
// several defenders, or attacking several structures, is therefore listed a single time.
void AnyadirSiFalta(std::vector<int32_t>* lista, int32_t id) {
    if (std::find(lista->begin(), lista->end(), id) == lista->end()) {
        lista->push_back(id);
    }
}

float LargoUnion(const CSegmentoMuralla* union_) {
    return union_->extremoB.Diferencia(union_->extremoA).Modulo();
}

TVector2D MedioUnion(const CSegmentoMuralla* union_) {
    return union_->extremoA.Sumar(union_->extremoB).Escalar(0.5f);
}

}  // namespace

// A tactic that was initialised but not started is also reported as "Desconocido", since its phase
// has no case here.
const char* NombreFaseDefensa(int32_t fase) {
    switch (fase) {
        case E_DISTRIBUYENDO:
            return "E_DISTRIBUYENDO";
        case E_COMBATE:
            return "E_COMBATE";
        default:
            return "Desconocido";
    }
}

// Compares squared distances from the point DarDestinoTropa gives for each troop, not from its
// current position. On a tie the earlier troop wins. With a target, troops that have no behaviour
// or cannot attack it are passed over.
int32_t IndiceDefensorCercano(const std::vector<CTropa*>& tropas, const TVector2D& punto,
                              const CEnte* objetivo) {
    int32_t mejor = -1;
    float mejorDistancia = 0.0f;
    for (size_t i = 0; i < tropas.size(); i++) {
        const CComportamientoTropa* comportamiento = tropas[i]->DarComportamiento();
        if (objetivo && (!comportamiento || !comportamiento->EsObjetivoAtacable(objetivo))) {
            continue;
        }
        const float d2 = DistanciaPlano2(DarDestinoTropa(tropas[i]), punto);
        if (mejor < 0 || d2 < mejorDistancia) {
            mejor = int32_t(i);
            mejorDistancia = d2;
        }
    }
    // When no troop can attack the target the first one is returned, so -1 comes back only for an
    // empty list. A caller that knows its list holds a troop can use the index without a check.
    return mejor < 0 && !tropas.empty() ? 0 : mejor;
}

CTacticaDefensaFortaleza::~CTacticaDefensaFortaleza() { CTacticaDefensaFortaleza::End(); }

// An inactive tactic is left untouched, including its threat memory. Init calls Reiniciar right
// after this, which drops the memory in that case as well.
void CTacticaDefensaFortaleza::End() {
    if (!activa) {
        return;
    }
    memoria.reset();
    CTactica::End();
}

// Puts the fields back to those of a tactic never started: no fortress, no troops, and a phase in
// which Update only counts ticks. The two ratios return to their defaults too, so values given
// through SetParam last only when they are set after Init.
void CTacticaDefensaFortaleza::Reiniciar() {
    indiceFortaleza = -1;
    ticks = 0;
    siguienteDistribucion = 0;
    siguienteEscaneo = 0;
    fase = E_DEFENSA_SIN_EMPEZAR;
    for (std::vector<TTropaDefensa>& lista : listas) {
        lista.clear();
    }
    objetivos.clear();
    redistribuir = false;
    zonaMin = TVector2D{};
    zonaMax = TVector2D{};
    escaneosQuietos = 0;
    memoria.reset();
    peligros.clear();
    valorGuardado = 0;
    ratioCaballerias = kRatioDefensaPorDefecto;
    ratioArqueros = kRatioDefensaPorDefecto;
}

int CTacticaDefensaFortaleza::Init(CCerebroIA* nuevoCerebro, int32_t nuevoIndice) {
    End();
    Reiniciar();
    (void)CTactica::Init(nuevoCerebro);
    // Has to follow Reiniciar, which sets the index to -1, and come before CalcularZonaVigilada,
    // which looks the fortress up by it.
    indiceFortaleza = nuevoIndice;
    // The nothrow form gives null instead of an exception when memory runs out, and Init then ends
    // the tactic and returns 1.
    memoria.reset(new (std::nothrow) TMemoriaAmenazas);
    if (!memoria) {
        End();
        return 1;
    }
    CalcularZonaVigilada();
    objetivos.clear();
    valorGuardado = 0;
    return 0;
}

bool CTacticaDefensaFortaleza::Start() {
    // Makes the first quiet step post the troops at once. The timer alone would not do it at tick
    // 0, because it asks for siguienteDistribucion < ticks and both are 0.
    redistribuir = true;
    estado = E_BASE_RUN;
    subEstado = E_SUB_BASE_RUN;
    fase = E_DISTRIBUYENDO;
    return true;
}

const char* CTacticaDefensaFortaleza::GetName() const { return kNombreTacticaDefensaFortaleza; }

CFortaleza* CTacticaDefensaFortaleza::DarFortaleza() const {
    return mundo ? mundo->DarMapa().DarFortaleza(indiceFortaleza) : nullptr;
}

CPlanificadorGrupos* CTacticaDefensaFortaleza::DarPlanificador() const {
    return mundo ? &mundo->DarPlanificadorGrupos() : nullptr;
}

// The watched zone is the box around the fortress outline, widened by kMargenVigilancia on each
// side. Without a fortress both corners are zero, and since EnZonaVigilada compares strictly, such
// a zone contains no point.
void CTacticaDefensaFortaleza::CalcularZonaVigilada() {
    const CFortaleza* fortaleza = DarFortaleza();
    if (!fortaleza) {
        zonaMin = zonaMax = TVector2D{};
        return;
    }
    // Starting from a real corner matters: starting from zero would stretch the box to the map
    // origin for a fortress that lies away from it.
    zonaMin = zonaMax = fortaleza->contorno[0];
    for (const TVector2D& esquina : fortaleza->contorno) {
        zonaMin = CrearVector2D(std::min(zonaMin.x, esquina.x), std::min(zonaMin.z, esquina.z));
        zonaMax = CrearVector2D(std::max(zonaMax.x, esquina.x), std::max(zonaMax.z, esquina.z));
    }
    zonaMin = zonaMin.Diferencia(CrearVector2D(kMargenVigilancia, kMargenVigilancia));
    zonaMax = zonaMax.Sumar(CrearVector2D(kMargenVigilancia, kMargenVigilancia));
}

bool CTacticaDefensaFortaleza::EnZonaVigilada(const TVector2D& punto) const {
    return punto.x > zonaMin.x && punto.x < zonaMax.x && punto.z > zonaMin.z &&
           punto.z < zonaMax.z;
}

// --- troops ---

void CTacticaDefensaFortaleza::AddTropa(int32_t idTropa, void* /*datos*/) {
    const CTropa* tropa = BuscarTropaViva(mundo, idTropa);
    if (!tropa) {
        return;
    }
    const CDefTipoTropa* tipos = cerebro ? cerebro->DarDefTipoTropa() : nullptr;
    int32_t rol = DEFENSA_OTRAS;
    for (const TGrupoRol& grupo : kGruposRol) {
        if (tipos && tipos->TropaEnGrupo(tropa, grupo.grupo)) {
            rol = grupo.rol;
            break;
        }
    }
    TTropaDefensa registro;
    registro.idTropa = idTropa;
    listas[rol].push_back(registro);
    // Only the quiet phase reads this flag. A troop added during a fight joins the role lists at
    // once, but is posted by Distribuir only after the fight is over.
    redistribuir = true;
}

// Takes out the first record with this id and returns true, or false when no role list holds it.
// It does not ask for a new distribution, so the other troops keep their posts until the next one.
bool CTacticaDefensaFortaleza::QuitarTropa(int32_t idTropa) {
    for (int32_t rol : kOrdenBusquedaRoles) {
        std::vector<TTropaDefensa>& lista = listas[rol];
        const auto it = std::find_if(lista.begin(), lista.end(), [idTropa](const TTropaDefensa& r) {
            return r.idTropa == idTropa;
        });
        if (it != lista.end()) {
            lista.erase(it);
            return true;
        }
    }
    return false;
}

// The pointer leads into the role's vector, so it holds only until a troop is added to or removed
// from that list.
TTropaDefensa* CTacticaDefensaFortaleza::BuscarRegistro(int32_t rol, int32_t idTropa) {
    for (TTropaDefensa& registro : listas[rol]) {
        if (registro.idTropa == idTropa) {
            return &registro;
        }
    }
    return nullptr;
}

// Looks each id up again and skips the dead, whose records stay in the list. The pointers are
// meant for the current step; keep ids for anything that lasts longer.
std::vector<CTropa*> CTacticaDefensaFortaleza::Vivas(int32_t rol) const {
    std::vector<CTropa*> tropas;
    for (const TTropaDefensa& registro : listas[rol]) {
        if (CTropa* tropa = BuscarTropaViva(mundo, registro.idTropa)) {
            tropas.push_back(tropa);
        }
    }
    return tropas;
}

std::vector<CTropa*> CTacticaDefensaFortaleza::Disponibles(int32_t rol) const {
    std::vector<CTropa*> tropas = Vivas(rol);
    std::erase_if(tropas, [](const CTropa* tropa) { return EstaTropaComprometida(tropa); });
    return tropas;
}

// Expects a keyword string followed by a float. Other shapes and unknown keywords change nothing,
// and the result is 0 in each case, so a caller cannot tell from it whether the keyword was taken.
int CTacticaDefensaFortaleza::SetParam(const CValorScript* valores, int cuenta, char*, size_t) {
    if (!valores || cuenta < 2 || valores[0].DarTipo() != SCRIPT_STRING ||
        valores[1].DarTipo() != SCRIPT_FLOAT || !valores[0].DarTexto()) {
        return 0;
    }
    const int32_t valor = TruncarFloatScript(valores[1].DarFloat());
    if (std::strcmp(valores[0].DarTexto(), "RATIO_ATQ_CABALLERIAS") == 0) {
        ratioCaballerias = valor;
    } else if (std::strcmp(valores[0].DarTexto(), "RATIO_ATQ_ARQUEROS") == 0) {
        ratioArqueros = valor;
    }
    return 0;
}

// --- danger points ---

void CTacticaDefensaFortaleza::AnyadirPeligro(const TVector2D& punto) {
    // A new danger less than 1 away from a known one is merged into it: the point moves halfway
    // and its age starts again. With a danger at (10, 10), a report at (10.6, 10) moves it to
    // (10.3, 10). This keeps a lasting threat alive without filling the list.
    for (TPeligroDefensa& peligro : peligros) {
        if (DistanciaPlano2(peligro.punto, punto) < 1.0f) {
            peligro.punto = peligro.punto.Sumar(punto).Escalar(0.5f);
            peligro.tick = ticks;
            return;
        }
    }
    peligros.push_back(TPeligroDefensa{ticks, punto});
}

bool CTacticaDefensaFortaleza::CercaDePeligro(const TVector2D& punto) const {
    return std::any_of(peligros.begin(), peligros.end(), [&punto](const TPeligroDefensa& p) {
        return DistanciaPlano2(p.punto, punto) < kDistanciaPeligro * kDistanciaPeligro;
    });
}

// A point is kept while its age is at most kVidaPeligroDefensa and goes on the tick after.
// AnyadirPeligro renews the age.
void CTacticaDefensaFortaleza::QuitarPeligrosViejos() {
    std::erase_if(peligros, [this](const TPeligroDefensa& p) {
        return ticks - p.tick > kVidaPeligroDefensa;
    });
}

// --- the step ---

void CTacticaDefensaFortaleza::Update() {
    if (!activa) {
        return;
    }
    // One phase step runs per tick. When the quiet step switches to combat, the first combat step
    // comes on the next tick.
    if (fase == E_DISTRIBUYENDO) {
        PasoDistribuyendo();
    } else if (fase == E_COMBATE) {
        PasoCombate();
    }
    ticks++;
}

void CTacticaDefensaFortaleza::PasoDistribuyendo() {
    // Emptied on each quiet tick, so a new fight does not start with threats remembered from an
    // earlier one.
    if (memoria) {
        memoria->tropas.clear();
    }
    if (ticks >= siguienteEscaneo) {
        TEscaneoDefensa escaneo;
        // The quiet scan leaves constructions out; they are gathered only once the fight is on.
        BuscarAmenazas(&escaneo, false);
        siguienteEscaneo = ticks + kPeriodoEscaneoDefensa;
        if (escaneo.HayEnemigos()) {
            // Makes the scan due again right away, so the first combat step scans instead of
            // waiting out the period. The return below also skips the distribution, which would
            // send troops to their quiet posts just as enemies appear.
            siguienteEscaneo = ticks;
            escaneosQuietos = 0;
            fase = E_COMBATE;
            return;
        }
    }
    // The comparison is strict, unlike the one for scans: after a distribution at tick 100, the
    // timer asks for the next one at tick 101 plus the period.
    if (siguienteDistribucion < ticks) {
        redistribuir = true;
    }
    if (redistribuir) {
        siguienteDistribucion = ticks + kPeriodoDistribucionDefensa;
        Distribuir();
        redistribuir = false;
    }
}

// Pikemen and melee troops share the gates, as one list with the pikemen in front. Archers go to
// the walls and cavalry behind the structures. Troops under DEFENSA_OTRAS get no post here.
void CTacticaDefensaFortaleza::Distribuir() {
    std::vector<CTropa*> puertas = Vivas(DEFENSA_PIQUEROS);
    const std::vector<CTropa*> melee = Vivas(DEFENSA_MELEE);
    puertas.insert(puertas.end(), melee.begin(), melee.end());
    ColocarEnPuertas(&puertas, 0);
    std::vector<CTropa*> arqueros = Vivas(DEFENSA_ARQUEROS);
    ColocarEnMurallas(&arqueros, 0);
    std::vector<CTropa*> caballeria = Vivas(DEFENSA_CABALLERIA);
    ColocarCaballeria(&caballeria, 0);
}

void CTacticaDefensaFortaleza::PasoCombate() {
    if (ticks >= siguienteEscaneo) {
        TEscaneoDefensa escaneo;
        BuscarAmenazas(&escaneo, true);
        escaneo.destruidos = ContarDestruidos();
        siguienteEscaneo = ticks + kPeriodoEscaneoDefensa;
        // The ids are turned into live troops once, before grouping, so the clusters and the
        // target list work from the same set of attackers.
        for (int32_t id : escaneo.atacantes) {
            if (CTropa* tropa = BuscarTropaViva(mundo, id)) {
                escaneo.tropasAtacantes.push_back(tropa);
            }
        }
        AgruparAtacantes(escaneo.tropasAtacantes, &escaneo.grupos);
        // Clusters, targets and the destroyed count have to be ready before the four responses
        // below, which share this scan.
        RehacerObjetivos(escaneo);
        SalidaCaballeria(escaneo);
        RespuestaPiqueros(escaneo);
        ColocarArqueros(escaneo);
        RespuestaInfanteria(escaneo);
        const bool activo = !escaneo.atacantes.empty() || !escaneo.maquinas.empty() ||
                            !escaneo.construcciones.empty() ||
                            (memoria && !memoria->tropas.empty());
        // One scan with attackers, machines, constructions or remembered threats sets the count
        // back to zero. Only quiet scans in a row end the fight, and the strict comparison below
        // asks for one more than kEscaneosQuietosDefensa.
        escaneosQuietos = activo ? 0 : escaneosQuietos + 1;
        if (escaneosQuietos > kEscaneosQuietosDefensa) {
            fase = E_DISTRIBUYENDO;
            // Without this, old danger points would keep archers off parts of the wall in the
            // quiet distribution, where nothing else removes them.
            peligros.clear();
            if (memoria) {
                memoria->tropas.clear();
            }
        }
        QuitarPeligrosViejos();
    }
    // Runs on each combat tick, while the scan and the responses run once per scan period.
    RepartirDisparos();
}

// Attackers come first, then machines. Handles are stored, not pointers, because the list lives on
// between scans and goes into the save; a troop in it may have died since the last scan.
void CTacticaDefensaFortaleza::RehacerObjetivos(const TEscaneoDefensa& escaneo) {
    objetivos.clear();
    for (const CTropa* tropa : escaneo.tropasAtacantes) {
        objetivos.push_back(tropa->DarHandle());
    }
    for (int32_t id : escaneo.maquinas) {
        if (BuscarTropaViva(mundo, id)) {
            objetivos.push_back(id);
        }
    }
}

// --- the scan ---

void CTacticaDefensaFortaleza::BuscarAmenazas(TEscaneoDefensa* escaneo,
                                              bool construcciones) const {
    // Covers the helpers below as well: they use the world, and one of them the fortress, without
    // checking, so they have to be reached through this method.
    if (!mundo || !DarFortaleza()) {
        return;
    }
    AnyadirEnemigosEnZona(escaneo);
    AnyadirAmenazasEstructuras(escaneo);
    if (construcciones) {
        AnyadirConstrucciones(escaneo);
    }
}

void CTacticaDefensaFortaleza::AnyadirEnemigosEnZona(TEscaneoDefensa* escaneo) const {
    const CCivilizacion* propia = DarCivilizacion();
    if (!propia) {
        return;
    }
    const int jugador = propia->DarJugador();
    CVectorDinamico<CCivilizacion*>& civilizaciones = mundo->DarCivilizaciones();
    for (int32_t i = 0; i < civilizaciones.DarNumElementos(); i++) {
        if (civilizaciones[i] == propia || !SonCivilizacionesEnemigas(propia, civilizaciones[i])) {
            continue;
        }
        for (auto* nodo = civilizaciones[i]->DarTropas().DarCabeza(); nodo;
             nodo = nodo->siguiente) {
            const CTropa* tropa = nodo->elemento;
            const CComportamientoTropa* comportamiento = tropa->DarComportamiento();
            // An enemy counts only if the defending player can see it, its behaviour reports it
            // free, it lacks the flag tested here and it stands in the watched zone. A troop
            // without a behaviour passes the second test.
            if (!tropa->EsVisiblePara(jugador) || (comportamiento && !comportamiento->TropaLibre()) ||
                (tropa->DarFlags() & FLAG_TROPA_SIN_RESALTE) != 0 ||
                !EnZonaVigilada(tropa->DarPosicion2D())) {
                continue;
            }
            AnyadirSiFalta(EsMaquinaAsedio(tropa) ? &escaneo->maquinas : &escaneo->atacantes,
                           tropa->DarHandle());
        }
    }
}

void CTacticaDefensaFortaleza::AnyadirAmenazasEstructuras(TEscaneoDefensa* escaneo) const {
    const CFortaleza* fortaleza = DarFortaleza();
    for (int32_t rol : {DEFENSA_ARQUEROS, DEFENSA_CABALLERIA, DEFENSA_MELEE, DEFENSA_PIQUEROS}) {
        for (const CTropa* tropa : Vivas(rol)) {
            // Only defenders standing inside the fortress report the enemies in their reach. One
            // that has gone out does not add threats from where it is.
            if (!fortaleza->ContienePunto(tropa->DarPosicion2D())) {
                continue;
            }
            std::vector<CTropa*> enemigos;
            BuscarEnemigosAlAlcance(tropa->DarHandle(), mundo, &enemigos);
            for (const CTropa* enemigo : enemigos) {
                AnyadirSiFalta(&escaneo->amenazas, enemigo->DarHandle());
            }
        }
    }
    std::vector<CEstructura*> estructuras;
    DarEstructuras(&estructuras);
    for (const CEstructura* estructura : estructuras) {
        for (auto* nodo = estructura->DarAtacantes().DarCabeza(); nodo; nodo = nodo->siguiente) {
            const CTropa* atacante = BuscarTropaViva(mundo, nodo->elemento);
            if (!atacante) {
                continue;
            }
            const float rango = DarRangoMaxTropa(atacante);
            // An attacker with range 12 is a threat up to 15.6 from the structure, compared as
            // squares. One with range 10 or less counts only while it is actually fighting.
            const float alcance = kFactorRangoAmenaza * rango;
            if (EstaTropaCombatiendo(atacante) ||
                (rango > kRangoAmenaza &&
                 DistanciaPlano2(atacante->DarPosicion2D(), estructura->DarPosicion2D()) <=
                     alcance * alcance)) {
                AnyadirSiFalta(&escaneo->amenazas, atacante->DarHandle());
            }
        }
    }
}

void CTacticaDefensaFortaleza::AnyadirConstrucciones(TEscaneoDefensa* escaneo) const {
    CVectorDinamico<CEstructura*>& estructuras = mundo->DarMapa().DarEstructuras();
    for (int32_t i = 0; i < estructuras.DarNumElementos(); i++) {
        CEstructura* estructura = estructuras[i];
        if (estructura && estructura->DarTipoEstructura() == ESCALA &&
            EnZonaVigilada(estructura->DarPosicion2D()) && estructura->DarVidaVista(-1) > 0) {
            escaneo->construcciones.push_back(estructura);
        }
    }
}

// Takes the attackers by value because the list is used up as clusters form. A cluster grows
// through its members: troops at x = 0, 6 and 12 on one line end up together, since each neighbour
// is 6 away, although the outer two are 12 apart.
void CTacticaDefensaFortaleza::AgruparAtacantes(std::vector<CTropa*> atacantes,
                                                std::vector<TGrupoAtacantes>* grupos) {
    while (!atacantes.empty()) {
        TGrupoAtacantes grupo;
        grupo.tropas.push_back(atacantes.front());
        atacantes.erase(atacantes.begin());
        bool creciendo = true;
        while (creciendo) {
            creciendo = false;
            for (auto it = atacantes.begin(); it != atacantes.end(); ++it) {
                const TVector2D p = (*it)->DarPosicion2D();
                const bool cerca = std::any_of(grupo.tropas.begin(), grupo.tropas.end(),
                                               [&p](const CTropa* t) {
                                                   return DistanciaPlano2(t->DarPosicion2D(), p) <
                                                          kDistancia2Grupo;
                                               });
                if (cerca) {
                    grupo.tropas.push_back(*it);
                    atacantes.erase(it);
                    creciendo = true;
                    // The erase has made the iterator invalid, so the search starts over. That
                    // also tests troops passed over before against the new member.
                    break;
                }
            }
        }
        TVector2D suma{};
        for (const CTropa* tropa : grupo.tropas) {
            suma = suma.Sumar(tropa->DarPosicion2D());
        }
        // The cluster's point is the mean of its members' positions; the seed troop guarantees at
        // least one. The sort below then puts the troops nearest to it first.
        grupo.punto = suma.Escalar(1.0f / float(grupo.tropas.size()));
        std::stable_sort(grupo.tropas.begin(), grupo.tropas.end(),
                         [&grupo](const CTropa* a, const CTropa* b) {
                             return DistanciaPlano2(a->DarPosicion2D(), grupo.punto) <
                                    DistanciaPlano2(b->DarPosicion2D(), grupo.punto);
                         });
        grupos->push_back(std::move(grupo));
    }
}

// Appends to the vector without clearing it, and leaves it as it was when there is no fortress.
void CTacticaDefensaFortaleza::DarEstructuras(std::vector<CEstructura*>* estructuras) const {
    const CFortaleza* fortaleza = DarFortaleza();
    if (!fortaleza) {
        return;
    }
    CLista<CEstructura*> lista;
    fortaleza->DarEstructuras(&lista);
    for (const auto* nodo = lista.DarCabeza(); nodo; nodo = nodo->siguiente) {
        estructuras->push_back(nodo->elemento);
    }
}

int32_t CTacticaDefensaFortaleza::ContarDestruidos() const {
    std::vector<CEstructura*> estructuras;
    DarEstructuras(&estructuras);
    return int32_t(std::count_if(estructuras.begin(), estructuras.end(), [](const CEstructura* e) {
        return e->DarVidaVista(-1) < 1;
    }));
}

// --- posts ---

void AsignarPuestos(std::vector<TPuestoFortaleza>* puestos, std::vector<CTropa*>* tropas) {
    // A post with a negative length has no limit. Otherwise it stays open while the width used is
    // not above its length, tested before a troop is added, so the last one may overhang. On a
    // length of 10 with troops 4 wide, the widths 0, 4 and 8 still admit one, and at 12 the post
    // is closed.
    RepartirEnPasadas(
        puestos, tropas,
        [](const TPuestoFortaleza& puesto) {
            return TDestinoPasada{puesto.largo < 0.0f || puesto.usado <= puesto.largo,
                                  puesto.punto, nullptr};
        },
        [puestos](size_t j, CTropa* tropa) {
            TPuestoFortaleza& puesto = (*puestos)[j];
            puesto.tropas.push_back(tropa);
            if (puesto.largo >= 0.0f) {
                puesto.usado += CPlanificadorGrupos::DarAnchoMuralla(tropa);
            }
        });
}

// Shares the troops out first, then gives the planner one group order per occupied post. The
// heading is passed only for posts that have one; wall posts leave it out.
void CTacticaDefensaFortaleza::RepartirPuestos(std::vector<TPuestoFortaleza>* puestos,
                                               std::vector<CTropa*>* tropas, uint32_t opciones) {
    AsignarPuestos(puestos, tropas);
    CPlanificadorGrupos* planificador = DarPlanificador();
    for (const TPuestoFortaleza& puesto : *puestos) {
        if (puesto.tropas.empty()) {
            continue;
        }
        CLista<CTropa*> lista;
        for (CTropa* tropa : puesto.tropas) {
            lista.AnyadirAlFinal(tropa);
        }
        MoverGrupoConPlanificador(puesto.punto, puesto.idMuralla, opciones, &lista, planificador,
                                  puesto.conRumbo ? &puesto.rumbo : nullptr);
    }
}

// Keeps the given point if a large troop can stand there. Otherwise it takes the first spiral
// point that is passable and still inside the fortress, so that defenders are not placed outside
// the walls.
TVector2D CTacticaDefensaFortaleza::PuntoPuerta(const TVector2D& punto) const {
    const CMapaLogico& mapa = mundo->DarMapa();
    if (mapa.EsPuntoTransitable(punto, kMascaraCasillaPuerta, kMascaraTerrenoPuerta, true)) {
        return punto;
    }
    const CFortaleza* fortaleza = DarFortaleza();
    TVector2D candidato = punto;
    for (int i = 0; i < kPuntosEspiralPuerta; i++) {
        candidato = mundo->DarPlanificadorGrupos().DarPuntoEspiral(punto, i);
        if (fortaleza->ContienePunto(candidato) &&
            mapa.EsPuntoTransitable(candidato, kMascaraCasillaPuerta, kMascaraTerrenoPuerta,
                                    true)) {
            return candidato;
        }
    }
    // When none of the spiral points qualifies, the last one tried is returned. The caller gets a
    // point in any case, but cannot rely on it being passable.
    return candidato;
}

std::vector<TPuestoFortaleza> CTacticaDefensaFortaleza::PuestosPuertas() const {
    std::vector<TPuestoFortaleza> puestos;
    const CFortaleza* fortaleza = DarFortaleza();
    for (int32_t i = 0; fortaleza && i < fortaleza->puertas.DarNumElementos(); i++) {
        const CPuerta* puerta = fortaleza->puertas[i];
        // A gate faces out of its fortress: its inner point lies behind it.
        const float angulo = puerta->DarAngulo();
        // With a gate at (10, 10) and angle 0, the outward direction is (1, 0) and the inner point
        // is (8, 10). Troops there take the gate's angle as heading and so look out through it.
        const TVector2D dentro = puerta->DarPosicion2D().Diferencia(
            CrearVector2D(std::cos(angulo), std::sin(angulo)).Escalar(kFondoPuerta));
        // Gates that are destroyed or open get no post, nor do those whose inner point falls
        // outside the fortress.
        if (puerta->DarVida() <= 0 || puerta->EstaAbierta() || !fortaleza->ContienePunto(dentro)) {
            continue;
        }
        TPuestoFortaleza puesto;
        puesto.punto = PuntoPuerta(dentro);
        puesto.rumbo = angulo;
        puesto.conRumbo = true;
        puestos.push_back(std::move(puesto));
    }
    return puestos;
}

void CTacticaDefensaFortaleza::ColocarEnPuertas(std::vector<CTropa*>* tropas, uint32_t opciones) {
    if (tropas->empty()) {
        return;
    }
    std::vector<TPuestoFortaleza> puestos = PuestosPuertas();
    RepartirPuestos(&puestos, tropas, opciones);
}

// Does more than list posts: for each gate wall away from danger it sends the nearest troop there
// directly and takes it out of the caller's list. The remaining walls give one post per suitable
// joint, for the caller to share out.
std::vector<TPuestoFortaleza> CTacticaDefensaFortaleza::PuestosMurallas(
    std::vector<CTropa*>* tropas) {
    std::vector<TPuestoFortaleza> puestos;
    const CFortaleza* fortaleza = DarFortaleza();
    if (!fortaleza) {
        return puestos;
    }
    std::vector<CEstructura*> estructuras;
    DarEstructuras(&estructuras);
    for (int32_t i = 0; i < fortaleza->murallas.DarNumElementos() && !tropas->empty(); i++) {
        const CMuralla* muralla = fortaleza->murallas[i];
        if (muralla->tipo == MURALLA_PUERTA) {
            const TVector3 centro3 = muralla->DarCentro();
            const TVector2D centro = CrearVector2D(centro3.x, centro3.z);
            if (!CercaDePeligro(centro)) {
                // The loop condition keeps the list from being empty here, and without a target no
                // troop is passed over, so the index is valid.
                const int32_t j = IndiceDefensorCercano(*tropas, centro, nullptr);
                (void)(*tropas)[size_t(j)]->Mover(centro, 0, muralla->id);
                // Without this the same troop would be given a second post and leave the gate
                // wall.
                tropas->erase(tropas->begin() + j);
            }
            continue;
        }
        const bool toca = std::any_of(estructuras.begin(), estructuras.end(),
                                      [muralla](const CEstructura* e) {
                                          return MurallaJuntoAPunto(muralla, e->DarPosicion2D());
                                      });
        for (int32_t j = 0; j < muralla->segmentos.DarNumElementos(); j++) {
            const CSegmentoMuralla* union_ = muralla->segmentos[j];
            const float largo = LargoUnion(union_);
            // On a wall touching a structure, joints of type 0 become posts whatever their length.
            // On other walls they must be longer than 9, so one of 6 is left out. Danger is
            // measured from the middle of the joint, which is also where the post stands.
            if (union_->tipo != 0 || (!toca && largo <= kLargoPuestoMuralla) ||
                CercaDePeligro(MedioUnion(union_))) {
                continue;
            }
            TPuestoFortaleza puesto;
            puesto.punto = MedioUnion(union_);
            puesto.idMuralla = muralla->id;
            puesto.largo = largo;
            puesto.tocaEstructura = toca;
            puestos.push_back(std::move(puesto));
        }
    }
    // Brings the posts beside structures to the front and keeps the order within both halves.
    std::stable_partition(puestos.begin(), puestos.end(),
                          [](const TPuestoFortaleza& p) { return p.tocaEstructura; });
    return puestos;
}

void CTacticaDefensaFortaleza::ColocarEnMurallas(std::vector<CTropa*>* tropas, uint32_t opciones) {
    if (tropas->empty()) {
        return;
    }
    // Has to run before the sharing out, since it removes the troops it has already sent to gate
    // walls.
    std::vector<TPuestoFortaleza> puestos = PuestosMurallas(tropas);
    RepartirPuestos(&puestos, tropas, opciones);
}

void CTacticaDefensaFortaleza::ColocarCaballeria(std::vector<CTropa*>* tropas, uint32_t opciones) {
    if (!DarFortaleza() || tropas->empty()) {
        return;
    }
    // The passability tests below use the movement class of the first troop for the whole group.
    TClaseMovimiento clase{};
    (void)DarClaseMovimientoTropa(tropas->front(), &clase);
    const CMapaLogico& mapa = mundo->DarMapa();
    std::vector<CEstructura*> estructuras;
    DarEstructuras(&estructuras);
    std::vector<TPuestoFortaleza> puestos;
    for (const CEstructura* estructura : estructuras) {
        const float angulo = estructura->DarAngulo();
        const TVector2D atras = CrearVector2D(-std::cos(angulo), -std::sin(angulo));
        TVector2D punto = estructura->DarPosicion2D().Sumar(atras.Escalar(kFondoCaballeria));
        // Pushed further back as far as the ground stays passable all the way.
        for (float d = kPasoEmpuje; d <= kEmpujeCaballeria; d += kPasoEmpuje) {
            // Goes back in steps of 0.5 and stops at the first blocked one, so a post never lands
            // beyond an obstacle. On open ground the 16 steps take it from 3 to 11 behind the
            // structure.
            const TVector2D siguiente = punto.Sumar(atras.Escalar(kPasoEmpuje));
            if (!mapa.EsPuntoTransitable(siguiente, clase.mascaraCasilla, clase.mascaraTerreno,
                                         clase.variante != 0)) {
                break;
            }
            punto = siguiente;
        }
        TPuestoFortaleza puesto;
        puesto.punto = punto;
        puesto.rumbo = angulo;
        puesto.conRumbo = true;
        puestos.push_back(std::move(puesto));
    }
    RepartirPuestos(&puestos, tropas, opciones);
}

// --- save ---

namespace {

// A count, then (when reading) the list re-made with that many entries; a count the bytes left
// cannot hold fails.
template <class T>
void SerializarCuenta(CArchivo* archivo, int* resultado, std::vector<T>* lista,
                      int64_t bytesPorElemento) {
    // The same call serves both directions. After reading, the list has its final size with
    // default entries, so the caller's loop over it fills them in, just as it writes them when
    // saving.
    int32_t cuenta = int32_t(lista->size());
    SerializarSiOk32(archivo, nullptr, resultado, &cuenta);
    if (*resultado != 0 || archivo->Escribiendo()) {
        return;
    }
    // Tested before the list is resized, so a damaged count cannot ask for a huge allocation. The
    // bytes per entry given by the caller must match what its loop reads.
    if (!CuentaLegible(archivo, cuenta, bytesPorElemento)) {
        *resultado = 1;
        return;
    }
    lista->assign(size_t(cuenta), T{});
}

void SerializarLista(CArchivo* archivo, int* resultado, std::vector<int32_t>* lista) {
    SerializarCuenta(archivo, resultado, lista, 4);
    for (int32_t& id : *lista) {
        SerializarSiOk32(archivo, nullptr, resultado, &id);
    }
}

}  // namespace

int CTacticaDefensaFortaleza::SerializarListas(CArchivo* archivo) {
    int resultado = 0;
    for (int32_t rol : kOrdenGuardadoRoles) {
        std::vector<TTropaDefensa>& lista = listas[rol];
        // 20 bytes per record: two ids or integers of 4, two coordinates of 4 and the wall id of
        // 4. A new field in the loop has to be added to this number too.
        SerializarCuenta(archivo, &resultado, &lista, 20);
        for (TTropaDefensa& registro : lista) {
            SerializarSiOk32(archivo, nullptr, &resultado, &registro.idTropa);
            SerializarSiOk32(archivo, nullptr, &resultado, &registro.reservado);
            SerializarFinitosSiOk(archivo, &resultado, {&registro.puesto.x, &registro.puesto.z});
            SerializarSiOk32(archivo, nullptr, &resultado, &registro.idMuralla);
        }
    }
    if (resultado == 0) {
        SerializarLista(archivo, &resultado, &objetivos);
    }
    return resultado;
}

// The order of the calls is the layout of the record. The tick counter is stored together with the
// times compared against it, so the scan and distribution periods go on where they stopped.
int CTacticaDefensaFortaleza::SerializarCampos(CArchivo* archivo) {
    int resultado = 0;
    for (int32_t* campo : {&ticks, &valorGuardado, &indiceFortaleza, &fase}) {
        SerializarSiOk32(archivo, nullptr, &resultado, campo);
    }
    if (resultado == 0) {
        resultado = archivo->SerializarBool(&redistribuir);
    }
    for (int32_t* campo : {&siguienteDistribucion, &escaneosQuietos, &siguienteEscaneo}) {
        SerializarSiOk32(archivo, nullptr, &resultado, campo);
    }
    SerializarFinitosSiOk(archivo, &resultado, {&zonaMin.x, &zonaMin.z, &zonaMax.x, &zonaMax.z});
    SerializarSiOk32(archivo, nullptr, &resultado, &ratioArqueros);
    SerializarSiOk32(archivo, nullptr, &resultado, &ratioCaballerias);
    // On reading, the phase must lie in the enum's range and the index just read must name a
    // fortress. The check relies on E_DISTRIBUYENDO being the lowest phase value and
    // E_DEFENSA_SIN_EMPEZAR the highest.
    if (resultado == 0 && !archivo->Escribiendo() &&
        (fase < E_DISTRIBUYENDO || fase > E_DEFENSA_SIN_EMPEZAR || !DarFortaleza())) {
        return 1;
    }
    return resultado;
}

int CTacticaDefensaFortaleza::SerializarPeligros(CArchivo* archivo) {
    int resultado = 0;
    // 12 bytes per point: the tick and two coordinates of 4 each.
    SerializarCuenta(archivo, &resultado, &peligros, 12);
    for (TPeligroDefensa& peligro : peligros) {
        SerializarSiOk32(archivo, nullptr, &resultado, &peligro.tick);
        SerializarFinitosSiOk(archivo, &resultado, {&peligro.punto.x, &peligro.punto.z});
    }
    return resultado;
}

// A flag says first whether a memory follows. Reading false drops the one held now; reading true
// replaces it with a fresh one before its fields are filled.
int CTacticaDefensaFortaleza::SerializarMemoria(CArchivo* archivo) {
    bool existe = memoria != nullptr;
    int resultado = archivo->SerializarBool(&existe);
    if (resultado != 0 || !existe) {
        if (resultado == 0 && !archivo->Escribiendo()) {
            memoria.reset();
        }
        return resultado;
    }
    if (!archivo->Escribiendo()) {
        // Must come before the field calls below, which take addresses inside the object.
        memoria.reset(new (std::nothrow) TMemoriaAmenazas);
        if (!memoria) {
            return 1;
        }
    }
    resultado = SaltarBloqueArchivo(archivo);
    SerializarSiOk32(archivo, nullptr, &resultado, &memoria->tick);
    if (resultado == 0) {
        SerializarLista(archivo, &resultado, &memoria->tropas);
    }
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}

// The parts run in a fixed order, the same for saving and loading, and each runs only if those
// before it succeeded, so the first error is the one returned. Without an archive or a context the
// result is 1 and nothing is touched.
int CTacticaDefensaFortaleza::Serialize(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) resultado = CTactica::Serialize(archivo, contexto);
    if (resultado == 0) resultado = SerializarListas(archivo);
    if (resultado == 0) resultado = SerializarCampos(archivo);
    if (resultado == 0) resultado = SerializarPeligros(archivo);
    if (resultado == 0) resultado = SerializarMemoria(archivo);
    if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
    return resultado;
}
