/*
 * Holds the state a civilization's strategy works with: it owns the objectives, the queued troop
 * needs, the banned objective types and the brain that registers objectives by id. Init leaves the
 * brain empty; IniciarCerebro builds it from the civilization held at that moment, so
 * PonerCivilizacion has to come first. Each Update steps the brain, then the objectives, and
 * afterwards deletes the finished ones and replaces those that must retreat. Strategies help each
 * other by putting needs in an ally's queue, which AtenderNecesidades turns into requests. Saving
 * and loading run through the same calls, so their order in Serializar is the record's layout.
 */
#include "ai/strategies/Estrategia.h"

#include <cstdarg>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <new>
#include <strings.h>

#include "ai/objectives/CreacionObjetivos.h"
#include "ai/objectives/Necesidades.h"
#include "ai/objectives/Objetivo.h"
#include "ai/objectives/ObjetivoRetirada.h"
#include "ai/strategies/AcksCPU.h"
#include "ai/strategies/ActitudIA.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/EstrategiaBrovin.h"
#include "ai/strategies/EstrategiaDefensiva.h"
#include "ai/strategies/EstrategiaDulmar.h"
#include "ai/strategies/EstrategiaEscaramuza.h"
#include "ai/strategies/EstrategiaFendri.h"
#include "ai/strategies/EstrategiaPlayer.h"
#include "ai/strategies/EstrategiaPrueba.h"
#include "ai/strategies/EstrategiaScript.h"
#include "ai/strategies/ParamsPareja.h"
#include "ai/strategies/ParejaBandos.h"
#include "ai/tactics/Tactica.h"
#include "base/Archivo.h"
#include "base/GestorMemoria.h"
#include "defs/LecturaDefiniciones.h"
#include "defs/TiposTropa.h"
#include "orders/Diplomacia.h"
#include "script/ValorScript.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/ContextoSerializacion.h"
#include "world/Ente.h"
#include "world/Mundo.h"

const char kNombreEstrategiaEscaramuza[] = "CEstrategiaEscaramuza";
const char kNombreEstrategiaDulmar[] = "CEstrategiaDulmar";
const char kNombreEstrategiaBrovin[] = "CEstrategiaBrovin";
const char kNombreEstrategiaPrueba[] = "CEstrategiaPrueba";
const char kNombreEstrategiaFendri[] = "CEstrategiaFendri";
const char kNombreEstrategiaPlayer[] = "CEstrategiaPlayer";
const char kNombreEstrategiaScript[] = "CEstrategiaScript";
const char kNombreEstrategiaDefensiva[] = "CEstrategiaDefensiva";

namespace {

// Squared distance within which a remembered point counts as the same place.
constexpr float kRadioPuntoCuadrado = 100.0f;

// The message, formatted and cut to the caller's buffer; always 1, the error result.
int Error(char* error, size_t tamError, const char* formato, ...) {
    // Without a buffer the message is dropped and the caller still gets the error result.
    // vsnprintf writes at most tamError bytes, terminator included.
    if (error && tamError > 0) {
        va_list argumentos;
        va_start(argumentos, formato);
        std::vsnprintf(error, tamError, formato, argumentos);
        va_end(argumentos);
    }
    return 1;
}

// Compares squared distances, which spares the root: 100 stands for 10 world units. The limit
// itself is outside: an offset of (6, 7) gives 85 and is the same place, (6, 8) gives exactly 100
// and is a new one.
bool CercaDeAlguno(const std::vector<TPuntoAviso>& puntos, const TVector2D& punto) {
    return std::any_of(puntos.begin(), puntos.end(), [&punto](const TPuntoAviso& p) {
        const float dx = p.x - punto.x;
        const float dz = p.z - punto.z;
        return dx * dx + dz * dz < kRadioPuntoCuadrado;
    });
}

// Drops the points at least edad ticks old.
void OlvidarAntiguos(std::vector<TPuntoAviso>* puntos, int32_t tick, int32_t edad) {
    // Age counts from the tick the point was noted: with an edad of 50, a point noted at tick 200
    // is still there at 249 and goes at 250.
    std::erase_if(*puntos, [tick, edad](const TPuntoAviso& p) { return tick - p.tick >= edad; });
}

// Without a world the time stands at 0, so points noted then have age 0 as long as no world is
// set.
int32_t TickMundo(const CMundo* mundo) { return mundo ? mundo->DarTicks() : 0; }

// A count read from the archive: not negative and small enough for the bytes left.
bool PasarCuenta(CArchivo* archivo, int32_t* cuenta, int64_t bytesPorElemento) {
    // The count is tested only when it was read, before the callers resize a vector or loop by it;
    // a damaged record then fails here instead of asking for a huge allocation.
    return archivo->SerializarEntero32(cuenta) == 0 &&
           (archivo->Escribiendo() || CuentaLegible(archivo, *cuenta, bytesPorElemento));
}

// The saved layout of remembered points: count, then per point x, z and tick in a block.
int SerializarPuntos(CArchivo* archivo, std::vector<TPuntoAviso>* puntos) {
    // Used in both directions. When writing, cuenta comes back unchanged and the resize below does
    // nothing; when reading, the resize makes the empty points the loop then fills.
    int32_t cuenta = static_cast<int32_t>(puntos->size());
    // Twelve bytes are the least a point can take: x, z and tick at four bytes each.
    if (!PasarCuenta(archivo, &cuenta, 12)) {
        return 1;
    }
    puntos->resize(static_cast<size_t>(cuenta));
    for (TPuntoAviso& punto : *puntos) {
        if (SaltarBloqueArchivo(archivo) != 0 || SerializarFinito(archivo, &punto.x) != 0 ||
            SerializarFinito(archivo, &punto.z) != 0 ||
            archivo->SerializarEntero32(&punto.tick) != 0 || SaltarBloqueArchivo(archivo) != 0) {
            return 1;
        }
    }
    return 0;
}

}  // namespace

// --- lifecycle ---

CEstrategia::CEstrategia() = default;

// The derived part is already destroyed here, so this runs the base End by name and a derived End
// is not reached. After an earlier End it does nothing, since inicializada is false.
CEstrategia::~CEstrategia() { CEstrategia::End(); }

int CEstrategia::Init(CMundo* nuevoMundo, const char* nombreActitud) {
    // The new brain is allocated before anything old is released, so a failed allocation returns 1
    // with the strategy as it was.
    auto* nuevo = new (std::nothrow) CCerebroIA(this, nuevoMundo);
    if (!nuevo) {
        return 1;
    }
    LiberarCerebro();
    cerebro = nuevo;
    // The civilization is forgotten on every Init; PonerCivilizacion has to give it again before
    // IniciarCerebro passes it to the brain.
    civilizacion = nullptr;
    mundo = nuevoMundo;
    numUpdates = 0;
    VaciarObjetivos();
    prohibidos.clear();
    puntosAyuda.clear();
    puntosNegativa.clear();
    VaciarNecesidades();
    VaciarGruposNoLibres();
    conquistarPorAviso = true;
    Liberar(ficheroActitud);
    ficheroActitud = nombreActitud ? DuplicarTexto(nombreActitud) : nullptr;
    // The attitude is replaced by a fresh object rather than reloaded in place, so no value of an
    // earlier attitude survives where the load leaves a default.
    delete actitud;
    actitud = new TActitudIA;
    CargarActitudIA(actitud, ficheroActitud, DarDificultad());
    // conAcks records that this strategy holds the acknowledgement table. A second Init without
    // End must not take it again, because End gives it back once.
    if (!conAcks) {
        conAcks = TomarTablaAcksCPU() != nullptr;
    }
    inicializada = true;
    return 0;
}

void CEstrategia::End() {
    if (!inicializada) {
        return;
    }
    // The objectives go while the brain is still alive: VaciarObjetivos takes each one out of the
    // brain's table and finds there the ones that are in no other list. The brain itself is
    // released further down.
    VaciarObjetivos();
    VaciarGruposNoLibres();
    prohibidos.clear();
    VaciarNecesidades();
    puntosAyuda.clear();
    puntosNegativa.clear();
    delete actitud;
    actitud = nullptr;
    Liberar(ficheroActitud);
    ficheroActitud = nullptr;
    LiberarCerebro();
    // Given back only if it was obtained, so each successful take is matched by one return.
    if (conAcks) {
        DevolverTablaAcksCPU();
        conAcks = false;
    }
    inicializada = false;
}

// Emptying the table deletes no objective, as it only points at them; whoever calls this has to
// see to the objectives separately. The pointer is cleared so that the null tests on cerebro
// elsewhere in the class hold.
void CEstrategia::LiberarCerebro() {
    if (cerebro) {
        cerebro->End();
        cerebro->LiberarTablaObjetivos();
        delete cerebro;
        cerebro = nullptr;
    }
}

// An objective's End may ask this strategy to remove another one, so the head is taken out
// before it is deleted and the walk starts over from the new head. Objectives a script created
// and never handed over sit only in the brain's table; they go too.
void CEstrategia::VaciarObjetivos() {
    while (!objetivos.empty()) {
        CObjetivo* objetivo = objetivos.front();
        objetivos.erase(objetivos.begin());
        if (cerebro) {
            cerebro->QuitarObjetivo(objetivo);
        }
        delete objetivo;
    }
    // DarObjetivos is asked again on every turn because QuitarObjetivo shortens that list; the
    // loop ends only because the entry leaves the table before its objective is deleted.
    while (cerebro && !cerebro->DarObjetivos().empty()) {
        CObjetivo* objetivo = cerebro->DarObjetivos().front();
        cerebro->QuitarObjetivo(objetivo);
        delete objetivo;
    }
}

// Each need leaves the queue before it is deleted, so the queue never holds a dead pointer. The
// strategy owns every need that AnyadirNecesidad accepted.
void CEstrategia::VaciarNecesidades() {
    while (!necesidades.empty()) {
        CNecesidadTropas* necesidad = necesidades.front();
        necesidades.erase(necesidades.begin());
        delete necesidad;
    }
}

CGestorTropasIA* CEstrategia::DarGestorTropas() const {
    return cerebro ? cerebro->DarGestorTropas() : nullptr;
}

CMemoriaIA* CEstrategia::DarMemoria() const { return cerebro ? cerebro->DarMemoria() : nullptr; }

// Objectives a script created before the start keep their place in the table.
void CEstrategia::IniciarCerebro() {
    if (!cerebro) {
        return;
    }
    // A copy, not a reference: DarObjetivos refers to the brain's own list, which the
    // registrations below can append to. Walking the copy also keeps the original registration
    // order.
    const std::vector<CObjetivo*> registrados = cerebro->DarObjetivos();
    (void)cerebro->Init(mundo, civilizacion, this, true);
    for (CObjetivo* objetivo : registrados) {
        cerebro->AnyadirObjetivo(objetivo);
    }
}

// Kept in both places: the strategy uses its own pointer for alliances and acknowledgements, and
// the brain has to agree with it.
void CEstrategia::PonerCivilizacion(CCivilizacion* nueva) {
    civilizacion = nueva;
    if (cerebro) {
        cerebro->PonerCivilizacion(nueva);
    }
}

// --- the step ---

void CEstrategia::Update() {
    // The brain goes first, so the objectives stepped below work with this tick's state of its
    // parts.
    if (cerebro) {
        cerebro->Update();
    }
    OlvidarPuntos();
    std::vector<CObjetivo*> terminados;
    std::vector<CObjetivo*> retiradas;
    // Indexed: an objective's step may append another.
    for (size_t i = 0; i < objetivos.size(); ++i) {
        CObjetivo* objetivo = objetivos[i];
        // An objective appended during the walk is reached by the index and gets its first step in
        // this same tick.
        objetivo->Update();
        // A script's own objective that was not handed to the computer player is stepped but
        // neither removed nor sent into retreat here, even once it has finished; its end is left
        // to the script.
        if (objetivo->DarCreadoPorScript() && !objetivo->DarParaCPU()) {
            continue;
        }
        // Nothing is deleted inside the walk, since an erase would shift the indices and skip an
        // objective. Finished is tested first, so an objective that is both finished and due to
        // retreat is simply removed.
        if (objetivo->HaTerminado()) {
            terminados.push_back(objetivo);
        } else if (objetivo->PuedeRetirarse() && objetivo->DebeRetirarse() &&
                   !objetivo->DarSirveAOtraCivilizacion()) {
            retiradas.push_back(objetivo);
        }
    }
    for (CObjetivo* objetivo : terminados) {
        QuitarObjetivo(objetivo);
    }
    // Retreats come after the removals, so RetirarObjetivo can notice an objective that went away
    // together with a finished one.
    for (CObjetivo* objetivo : retiradas) {
        RetirarObjetivo(objetivo);
    }
    ++numUpdates;
}

void CEstrategia::OlvidarPuntos() {
    // One tick value serves both lists; their lifetimes differ. Once a point is dropped, the same
    // place can be announced or refused aloud again.
    const int32_t tick = TickMundo(mundo);
    OlvidarAntiguos(&puntosAyuda, tick, kTicksPuntoAyuda);
    OlvidarAntiguos(&puntosNegativa, tick, kTicksPuntoNegativa);
}

// The retreat takes the old objective's troops and its place.
void CEstrategia::RetirarObjetivo(CObjetivo* objetivo) {
    // The pointer was collected earlier in Update and may be dead by now, because deleting one
    // objective can remove another. It is only compared here, not followed, until it is found in
    // the list.
    if (std::find(objetivos.begin(), objetivos.end(), objetivo) == objetivos.end()) {
        return;
    }
    auto* retirada = new CObjetivoRetirada;
    // If the retreat cannot be set up, the old objective stays as it is and is considered again on
    // the next Update.
    if (retirada->Init(cerebro, nullptr) != 0) {
        delete retirada;
        return;
    }
    // The troop ids are copied because QuitarObjetivo deletes the objective that holds them, and
    // they are needed again for the troop manager below.
    const std::vector<int32_t> tropas = objetivo->DarTropas();
    retirada->AnyadirTropas(tropas);
    QuitarObjetivo(objetivo);
    AnyadirObjetivo(retirada, true);
    retirada->Comenzar();
    // The troops are assigned after the old objective has left the manager; assigned earlier, they
    // would still be tied to the objective being removed.
    if (CGestorTropasIA* gestor = DarGestorTropas()) {
        for (int32_t idTropa : tropas) {
            gestor->AsignarTropa(idTropa, retirada, true);
        }
    }
}

// --- objectives ---

void CEstrategia::AnyadirObjetivo(CObjetivo* objetivo, bool registrar) {
    if (!objetivo) {
        return;
    }
    // From here on the strategy owns the objective and will delete it. Without registrar it is not
    // entered in the brain's table, which suits one that is registered already.
    objetivos.push_back(objetivo);
    if (registrar && cerebro) {
        cerebro->AnyadirObjetivo(objetivo);
    }
}

void CEstrategia::QuitarObjetivo(CObjetivo* objetivo) {
    // An objective counts as this strategy's if it is in the list or if the brain's table holds
    // this very pointer under its id. The second case covers objectives a script created and never
    // handed over. Anything else is left untouched, so nobody else's objective gets deleted.
    const auto it = std::find(objetivos.begin(), objetivos.end(), objetivo);
    const bool enLista = it != objetivos.end();
    const bool enTabla = objetivo && cerebro &&
                         cerebro->BuscarObjetivo(objetivo->DarId()) == objetivo;
    if (!objetivo || (!enLista && !enTabla)) {
        return;
    }
    // The list entry goes first, while the iterator is still valid: the calls below and the delete
    // may change the list through a nested removal. By the time the objective dies, list, troop
    // manager and brain have all let go of it.
    if (enLista) {
        objetivos.erase(it);
    }
    if (CGestorTropasIA* gestor = DarGestorTropas()) {
        gestor->QuitarObjetivo(objetivo);
    }
    if (cerebro) {
        cerebro->QuitarObjetivo(objetivo);
    }
    delete objetivo;
}

bool CEstrategia::TieneObjetivoDeTipo(int32_t tipo) const {
    return std::any_of(objetivos.begin(), objetivos.end(),
                       [tipo](const CObjetivo* o) { return o->GetTipo() == tipo; });
}

// Settled objectives keep their wait. PedirApoyoAliados calls this on the ally so that its
// unsettled objectives stop holding back when help is wanted.
void CEstrategia::AnularEsperasRetencion() {
    for (CObjetivo* objetivo : objetivos) {
        if (!objetivo->EstaAsentado()) {
            objetivo->PonerEsperaRetencion(0);
        }
    }
}

bool CEstrategia::EsObjetivoProhibido(int32_t tipo) const {
    return std::find(prohibidos.begin(), prohibidos.end(), tipo) != prohibidos.end();
}

// A type enters once, however often it is banned, so a single PermitirTipoObjetivo lifts the ban.
void CEstrategia::ProhibirTipoObjetivo(int32_t tipo) {
    if (!EsObjetivoProhibido(tipo)) {
        prohibidos.push_back(tipo);
    }
}

// Returns whether there was a ban to lift; false leaves the list as it was.
bool CEstrategia::PermitirTipoObjetivo(int32_t tipo) {
    const auto it = std::find(prohibidos.begin(), prohibidos.end(), tipo);
    if (it == prohibidos.end()) {
        return false;
    }
    prohibidos.erase(it);
    return true;
}

// --- groups not free ---

void CEstrategia::AnyadirGrupoNoLibre(const char* nombre) {
    // The list owns its own copy of the name, so the caller's text may go away. If the list does
    // not take the copy, it is freed here.
    if (char* copia = nombre ? DuplicarTexto(nombre) : nullptr) {
        if (!gruposNoLibres.Anyadir(copia)) {
            Liberar(copia);
        }
    }
}

void CEstrategia::VaciarGruposNoLibres() { LiberarListaTextos(&gruposNoLibres); }

// A troop is free unless it belongs to at least one listed group; a null troop and an empty list
// both give true.
bool CEstrategia::EsGrupoLibre(const CTropa* tropa) const {
    if (!tropa) {
        return true;
    }
    for (const auto* nodo = gruposNoLibres.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (tropa->PerteneceAGrupo(nodo->elemento)) {
            return false;
        }
    }
    return true;
}

// --- allies, needs and acknowledgements ---

void CEstrategia::EnviarAck(int32_t tipo) {
    // Silent when the acknowledgement table is not available.
    if (const CTablaAcksCPU* tabla = DarTablaAcksCPU()) {
        tabla->Enviar(mundo, civilizacion, tipo);
    }
}

void CEstrategia::RecibirAviso(CCivilizacion*, const TVector2D&) {}

int32_t CEstrategia::DarDificultad() const { return 2; }

void CEstrategia::DibujarDebug(IRenderContext* contexto, const TVector2D* puntoRaton) {
    if (contexto && cerebro && civilizacion && mundo &&
        mundo->DarCivilizacionLocal() == civilizacion) {
        cerebro->DibujarDebug(contexto, puntoRaton);
        if (CivilizacionesAliadas(mundo->DarCivilizacionLocal(), civilizacion)) {
            for (CObjetivo* objetivo : objetivos) {
                objetivo->DebugDraw(contexto);
            }
        }
    }
}

void CEstrategia::AnyadirNecesidad(CNecesidadTropas* necesidad) {
    // Takes ownership: the need is deleted by AtenderNecesidades after its one attempt, or by
    // VaciarNecesidades. A null need is ignored.
    if (necesidad) {
        necesidades.push_back(necesidad);
    }
}

void CEstrategia::PedirApoyoAliados(const TVector2D& punto, float radio, int32_t potenciaMinima,
                                    int32_t potenciaMaxima, bool prioritario,
                                    int32_t indiceCivilizacion, int32_t referencia) {
    // Without a civilization there is nobody to ask for and no alliance to test.
    if (!mundo || !civilizacion) {
        return;
    }
    CVectorDinamico<CCivilizacion*>& civilizaciones = mundo->DarCivilizaciones();
    for (int32_t i = 0; i < civilizaciones.DarNumElementos(); ++i) {
        CCivilizacion* otra = civilizaciones[i];
        CEstrategia* aliada = otra ? otra->DarEstrategia() : nullptr;
        // Only allied skirmish strategies are asked, and never the caller's own civilization.
        if (!aliada || otra == civilizacion || aliada->GetTipo() != ESTRATEGIA_ESCARAMUZA ||
            !CivilizacionesAliadas(civilizacion, otra)) {
            continue;
        }
        // Each ally gets a need of its own, built on that ally's brain, because each queue deletes
        // what it holds; one shared need would be deleted more than once.
        auto* necesidad = new CNecesidadApoyo;
        (void)necesidad->Init(aliada->DarCerebro(), true, indiceCivilizacion, referencia, punto,
                              radio, potenciaMinima, potenciaMaxima, prioritario, false);
        aliada->AnyadirNecesidad(necesidad);
        aliada->AnularEsperasRetencion();
    }
    // The needs above go out on every call, but the map mark and the acknowledgement are held back
    // while a nearby point is remembered. Asking at (50, 50) and then at (53, 54) marks the map
    // once: the squared distance is 25, below 100.
    if (!CercaDeAlguno(puntosAyuda, punto)) {
        mundo->MarcarPuntoParaAliados(civilizacion, punto);
        EnviarAck(ACK_CPU_AYUDAME);
        puntosAyuda.push_back({punto.x, punto.z, TickMundo(mundo)});
    }
}

namespace {

// Where a need that made no request is refused: a support need's point, a conquest need's
// village while it is a live structure; false for the others.
bool PuntoNecesidad(const CNecesidadTropas& necesidad, CMundo* mundo, TVector2D* punto) {
    // The type is tested before the static_cast, which checks nothing itself.
    if (necesidad.GetTipo() == NECESIDAD_APOYO) {
        *punto = static_cast<const CNecesidadApoyo&>(necesidad).DarPunto();
        return true;
    }
    if (necesidad.GetTipo() != NECESIDAD_CONQUISTA || !mundo) {
        return false;
    }
    const int32_t idPueblo = static_cast<const CNecesidadConquista&>(necesidad).DarIdPueblo();
    // The need keeps an id, not a pointer, so the village is looked up again: it may have
    // disappeared since the need was queued.
    const CEnte* pueblo = mundo->DarTablaEntes().BuscarHandle(idPueblo);
    if (!pueblo || pueblo->DarTipo() != TIPO_EA) {
        return false;
    }
    *punto = pueblo->DarPosicion2D();
    return true;
}

}  // namespace

void CEstrategia::AtenderNecesidades(std::vector<CPeticion*>* peticiones,
                                     CReservaTropas* reserva) {
    // Every queued need gets exactly one attempt and is then deleted, whether or not it produced a
    // request; whoever still wants troops has to ask again. It leaves the queue before
    // CrearPeticion runs, so the queue stays consistent meanwhile.
    while (!necesidades.empty()) {
        CNecesidadTropas* necesidad = necesidades.front();
        necesidades.erase(necesidades.begin());
        TVector2D punto{};
        // The refusal is sent only when the need has a place and no refusal near it is remembered,
        // so several refused needs for one battle give one acknowledgement.
        if (!necesidad->CrearPeticion(peticiones, reserva) &&
            PuntoNecesidad(*necesidad, mundo, &punto) && !CercaDeAlguno(puntosNegativa, punto)) {
            EnviarAck(ACK_CPU_NO_PUEDO);
            puntosNegativa.push_back({punto.x, punto.z, TickMundo(mundo)});
        }
        delete necesidad;
    }
}

// --- script parameters ---

namespace {

enum class TClaveParamEstrategia { ConquistarPuebloPorAviso, GrupoNoLibre, ResetGruposNoLibres };

struct TPalabraParamEstrategia {
    const char* palabra;
    TClaveParamEstrategia clave;
};

// A new word needs a row here, a value in the enum and a case in SetParam.
constexpr TPalabraParamEstrategia kPalabrasEstrategia[] = {
    {"ConquistarPuebloPorAviso", TClaveParamEstrategia::ConquistarPuebloPorAviso},
    {"GrupoNoLibre", TClaveParamEstrategia::GrupoNoLibre},
    {"ResetGruposNoLibres", TClaveParamEstrategia::ResetGruposNoLibres},
};

// Case matters here: "gruponolibre" finds nothing.
const TPalabraParamEstrategia* BuscarPalabraEstrategia(const char* palabra) {
    for (const TPalabraParamEstrategia& p : kPalabrasEstrategia) {
        if (std::strcmp(p.palabra, palabra) == 0) {
            return &p;
        }
    }
    return nullptr;
}

}  // namespace

int CEstrategia::SetParam(const CValorScript* valores, int cuenta, char* error,
                          size_t tamError) {
    // The first value has to be the parameter's word, the rest are its arguments; a bad call
    // returns 1 with the message in error.
    if (!valores || cuenta < 1 || !EsTextoScript(valores[0]) || !valores[0].DarTexto()) {
        return Error(error, tamError, "Error en los parametros");
    }
    TClaveParamPareja clavePareja{};
    // The force pair's words are tried first, so a word known to both tables would go to the pair.
    // Without a brain the pair and troop type are passed as null.
    if (BuscarClaveParamPareja(valores[0].DarTexto(), &clavePareja)) {
        const TLlamadaParamPareja ll{valores,
                                     cuenta,
                                     error,
                                     tamError,
                                     mundo,
                                     cerebro ? cerebro->DarParejaBandos() : nullptr,
                                     cerebro ? cerebro->DarDefTipoTropa() : nullptr};
        return AplicarParamPareja(clavePareja, ll);
    }
    const TPalabraParamEstrategia* palabra = BuscarPalabraEstrategia(valores[0].DarTexto());
    if (!palabra) {
        // An unknown word is not an error at this level: it returns 0 and changes nothing.
        return 0;
    }
    switch (palabra->clave) {
    case TClaveParamEstrategia::ConquistarPuebloPorAviso:
        if (cuenta < 2 || !EsBoolScript(valores[1])) {
            return Error(error, tamError, "Falta un parametro booleano");
        }
        conquistarPorAviso = valores[1].DarBool();
        return 0;
    case TClaveParamEstrategia::GrupoNoLibre:
        // For example {"GrupoNoLibre", "Norte"} adds Norte to the groups kept out of free use;
        // each call adds one name and ResetGruposNoLibres drops them all.
        if (cuenta < 2 || !EsTextoScript(valores[1]) || !valores[1].DarTexto()) {
            return Error(error, tamError, "Falta el nombre del grupo");
        }
        AnyadirGrupoNoLibre(valores[1].DarTexto());
        return 0;
    case TClaveParamEstrategia::ResetGruposNoLibres:
        VaciarGruposNoLibres();
        return 0;
    }
    return 0;
}

// --- save and load ---

int CEstrategia::SerializarObjetivos(CArchivo* archivo, CContextoSerializacion* contexto) {
    int32_t cuenta = static_cast<int32_t>(objetivos.size());
    // An absent entry consists of its flag alone, hence the low bound of one byte per entry.
    if (!PasarCuenta(archivo, &cuenta, 1)) {
        return 1;
    }
    if (archivo->Escribiendo()) {
        for (CObjetivo* objetivo : objetivos) {
            bool presente = true;
            int32_t tipo = objetivo->GetTipo();
            // The type is written ahead of the objective's own record, because the loader has to
            // know which class to create before it can read the rest.
            if (archivo->SerializarBool(&presente) != 0 || archivo->SerializarEntero32(&tipo) != 0) {
                return 1;
            }
            if (const int r = objetivo->Serializar(archivo, contexto)) {
                return r;
            }
        }
        return 0;
    }
    VaciarObjetivos();
    for (int32_t i = 0; i < cuenta; ++i) {
        bool presente = false;
        int32_t tipo = 0;
        if (archivo->SerializarBool(&presente) != 0 ||
            (presente && archivo->SerializarEntero32(&tipo) != 0)) {
            return 1;
        }
        if (!presente) {
            continue;
        }
        CObjetivo* objetivo = CrearObjetivoPorTipo(tipo);
        if (!objetivo) {
            return 1;
        }
        // Stored before its record is read: if that read fails, the half-loaded objective is
        // already owned and End deletes it. It is not in the brain's table yet; Serializar
        // registers all of them later.
        objetivos.push_back(objetivo);
        if (const int r = objetivo->Serializar(archivo, contexto)) {
            return r;
        }
    }
    return 0;
}

int CEstrategia::SerializarNecesidades(CArchivo* archivo, CContextoSerializacion* contexto) {
    int32_t cuenta = static_cast<int32_t>(necesidades.size());
    if (!PasarCuenta(archivo, &cuenta, 1)) {
        return 1;
    }
    if (archivo->Escribiendo()) {
        for (CNecesidadTropas* necesidad : necesidades) {
            if (const int r = SerializarNecesidad(archivo, contexto, &necesidad)) {
                return r;
            }
        }
        return 0;
    }
    VaciarNecesidades();
    for (int32_t i = 0; i < cuenta; ++i) {
        CNecesidadTropas* necesidad = nullptr;
        const int r = SerializarNecesidad(archivo, contexto, &necesidad);
        // The need is kept even when its record failed, so that the clean-up after a failed load
        // frees it too.
        if (necesidad) {
            necesidades.push_back(necesidad);
        }
        if (r != 0) {
            return r;
        }
    }
    return 0;
}

int CEstrategia::SerializarProhibidos(CArchivo* archivo) {
    int32_t cuenta = static_cast<int32_t>(prohibidos.size());
    if (!PasarCuenta(archivo, &cuenta, 4)) {
        return 1;
    }
    prohibidos.resize(static_cast<size_t>(cuenta));
    for (int32_t& tipo : prohibidos) {
        if (archivo->SerializarEntero32(&tipo) != 0) {
            return 1;
        }
    }
    return 0;
}

int CEstrategia::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    const bool cargando = !archivo->Escribiendo();
    // Loading starts from an empty strategy. World and civilization are not in the record; they
    // come from the context, and have to be set before the brain is created on that world.
    if (cargando) {
        End();
        mundo = contexto->DarMundo();
        civilizacion = contexto->DarCivilizacion();
    }
    int resultado = SaltarBloqueArchivo(archivo);
    // The strategy, and the brain further down, are put in the context before the objectives are
    // read, so that nested records can reach them.
    contexto->PonerEstrategia(this);
    SerializarSiOk32(archivo, contexto, &resultado, &numUpdates);
    // The brain.
    bool conCerebro = cerebro != nullptr;
    if (resultado == 0 && archivo->SerializarBool(&conCerebro) != 0) {
        resultado = 1;
    }
    if (resultado == 0 && conCerebro) {
        if (cargando && !cerebro) {
            cerebro = new (std::nothrow) CCerebroIA(this, mundo);
        }
        resultado = cerebro ? cerebro->Serializar(archivo, contexto) : 1;
    }
    contexto->PonerCerebroIA(cerebro);
    if (resultado == 0) {
        resultado = SerializarObjetivos(archivo, contexto);
    }
    if (resultado == 0) {
        resultado = SerializarProhibidos(archivo);
    }
    // The attitude.
    bool conActitud = actitud != nullptr;
    if (resultado == 0 && archivo->SerializarBool(&conActitud) != 0) {
        resultado = 1;
    }
    if (resultado == 0 && conActitud) {
        if (cargando && !actitud) {
            actitud = new TActitudIA;
        }
        resultado = actitud->Serialize(archivo, contexto);
    }
    SerializarTexto(archivo, contexto, &resultado, &ficheroActitud);
    if (resultado == 0) {
        resultado = SerializarNecesidades(archivo, contexto);
    }
    if (resultado == 0) {
        resultado = SerializarPuntos(archivo, &puntosAyuda);
    }
    if (resultado == 0) {
        resultado = SerializarPuntos(archivo, &puntosNegativa);
    }
    if (resultado == 0 && archivo->SerializarBool(&conquistarPorAviso) != 0) {
        resultado = 1;
    }
    SerializarListaTextos(archivo, contexto, &resultado, &gruposNoLibres);
    // The objectives are registered once all their records are in, and before the brain's parts
    // are read, so that the table is filled by then.
    if (resultado == 0 && cargando && cerebro) {
        for (CObjetivo* objetivo : objetivos) {
            cerebro->AnyadirObjetivo(objetivo);
        }
    }
    if (resultado == 0 && cerebro) {
        resultado = cerebro->SerializarPartes(archivo, contexto);
    }
    if (resultado == 0) {
        resultado = SaltarBloqueArchivo(archivo);
    }
    if (cargando) {
        if (!conAcks) {
            conAcks = TomarTablaAcksCPU() != nullptr;
        }
        // A record that failed half way leaves nothing behind.
        inicializada = true;
        // End returns at once while inicializada is false, so the flag has to be up before this
        // test; otherwise a failed load would keep its partial brain and objectives.
        if (resultado != 0) {
            End();
        }
    }
    return resultado;
}

int CEstrategia::SerializarEnBloque(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    // Wraps the base record in one more pair of block marks. The base version is called by name,
    // so an override that uses this helper does not call itself again.
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) {
        resultado = CEstrategia::Serializar(archivo, contexto);
    }
    if (resultado == 0) {
        resultado = SaltarBloqueArchivo(archivo);
    }
    return resultado;
}

int CEstrategia::SerializarConParte(CArchivo* archivo, CContextoSerializacion* contexto,
                                    bool* presente,
                                    const std::function<int(bool cargando)>& parte) {
    if (!archivo || !contexto || !presente) {
        return 1;
    }
    const bool cargando = !archivo->Escribiendo();
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) {
        resultado = CEstrategia::Serializar(archivo, contexto);
    }
    // The flag is written from the caller's value when saving and overwritten when loading; parte
    // runs only when it is true and is told the direction.
    if (resultado == 0 && archivo->SerializarBool(presente) != 0) {
        resultado = 1;
    }
    if (resultado == 0 && *presente && parte) {
        resultado = parte(cargando);
    }
    if (resultado == 0) {
        resultado = SaltarBloqueArchivo(archivo);
    }
    // If the extra part fails, the base record has already loaded well and is still held, so it is
    // released here.
    if (cargando && resultado != 0) {
        End();
    }
    return resultado;
}

// --- creation ---

CEstrategia* CrearEstrategiaPorTipo(int32_t tipo) {
    // The object comes back uninitialised and belongs to the caller; an unknown type gives null.
    switch (tipo) {
    case ESTRATEGIA_DEFENSIVA: return new CEstrategiaDefensiva;
    case ESTRATEGIA_ESCARAMUZA: return new CEstrategiaEscaramuza;
    case ESTRATEGIA_DULMAR: return new CEstrategiaDulmar;
    case ESTRATEGIA_BROVIN: return new CEstrategiaBrovin;
    case ESTRATEGIA_PRUEBA: return new CEstrategiaPrueba;
    case ESTRATEGIA_FENDRI: return new CEstrategiaFendri;
    case ESTRATEGIA_PLAYER: return new CEstrategiaPlayer;
    case ESTRATEGIA_SCRIPT: return new CEstrategiaScript;
    default: return nullptr;
    }
}

CEstrategia* CrearEstrategiaPorNombre(CMundo* mundo, const CValorScript* valores, int cuenta,
                                      char* error, size_t tamError) {
    if (!valores || cuenta < 1) {
        Error(error, tamError, "CrearEstrategia necesita al menos el nombre de la estrategia");
        return nullptr;
    }
    const char* nombre = EsTextoScript(valores[0]) ? valores[0].DarTexto() : nullptr;
    // Prueba is the one name accepted, in any mix of cases, so "prueba" works too. On failure the
    // message quotes the name, or an empty one if the value was not text.
    if (!nombre || strcasecmp(nombre, "Prueba") != 0) {
        Error(error, tamError, "Estrategia [%s] no reconocida!!!!", nombre ? nombre : "");
        return nullptr;
    }
    // Init is run here, unlike in CrearEstrategiaPorTipo; the caller owns the result and still has
    // to give it a civilization.
    auto* estrategia = new CEstrategiaPrueba;
    (void)estrategia->Init(mundo);
    return estrategia;
}
