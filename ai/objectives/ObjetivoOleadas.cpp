/*
 * Runs waves of troops for an AI objective. Each wave is a tactic with its own troops, and troops
 * in no wave wait in a reserve. A step updates the tactics, returns the troops of finished ones to
 * the reserve and, every fifteenth step, may compose a new wave from the reserve, other objectives
 * and named groups. Composing only picks handles; the launch hook gets the list, and
 * TomarTropasOleada is what really moves troops into a tactic. Script parameters go down a chain
 * of setters until one knows the key. The periodic variant adds a drawn waiting time that restarts
 * at each launch.
 */
#include "ai/objectives/ObjetivoOleadas.h"

#include <algorithm>
#include <cstring>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/ListasTropas.h"
#include "ai/groups/ListaRegistros.h"
#include "ai/objectives/CreacionObjetivos.h"
#include "ai/objectives/TacticaPorTipo.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/GestorTropasIA.h"
#include "ai/tactics/ParametrosIA.h"
#include "ai/tactics/Tactica.h"
#include "base/Archivo.h"
#include "base/Texto.h"
#include "defs/Definiciones.h"
#include "defs/TiposTropa.h"
#include "orders/Aleatorio.h"
#include "script/EntornoScript.h"
#include "script/EntornoScriptJuego.h"
#include "script/Handle.h"
#include "script/ValorScript.h"
#include "troops/Tropa.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

namespace {

constexpr char kErrorParametros[] = "Error en los parametros";
// Steps between two launch checks.
constexpr int32_t kPeriodoLanzamiento = 15;
// At this rate the launch check, which comes round every 15 steps, falls once a second.
constexpr float kPasosPorSegundo = 15.0f;
// A stored script value: its payload area, its type tag and 4 bytes that stay 0.
constexpr int64_t kBytesValorGuardado = kTamCargaValor + 8;
// Bytes a wave's entry takes at least: its id and presence byte and the two ticks.
constexpr int64_t kBytesMinimosOleada = 13;
// A composition entry: weight, kind and at least the reference's presence.
constexpr int64_t kBytesMinimosComposicion = 9;

// Truncated like every integer parameter a script gives as a number.
int32_t Entero(const CValorScript& valor) { return TruncarFloatScript(valor.DarFloat()); }

// Seconds given by a script become whole steps: 2.5 seconds are 37.5 steps, kept as 37.
uint32_t Pasos(const CValorScript& valor) {
    return static_cast<uint32_t>(TruncarFloatScript(kPasosPorSegundo * valor.DarFloat()));
}

// The lowest byte goes first whatever the machine's own order, so 0x01020304 is stored as 04 03 02
// 01.
void PonerLE32(uint8_t* destino, uint32_t valor) {
    for (int i = 0; i < 4; i++) {
        destino[i] = static_cast<uint8_t>(valor >> (8 * i));
    }
}

uint32_t LeerLE32(const uint8_t* origen) {
    uint32_t valor = 0;
    for (int i = 0; i < 4; i++) {
        // Each byte is widened to 32 unsigned bits before the shift; a promoted int moved by 24
        // could run into its sign bit.
        valor |= static_cast<uint32_t>(origen[i]) << (8 * i);
    }
    return valor;
}

// The payload area of a value as it is stored: what its tag makes meaningful, zero-padded; a
// handle by its number (-1 for NULL), since its address means nothing to a later load.
void CodificarCarga(const CValorScript& valor, uint8_t* carga) {
    // The caller's buffer is not initialised, so zeroing it first gives the unused bytes a fixed
    // content and equal values an equal record.
    std::memset(carga, 0, kTamCargaValor);
    switch (valor.DarTipo()) {
        case SCRIPT_FLOAT: {
            const float real = valor.DarFloat();
            uint32_t bits = 0;
            // The bit pattern is copied, not the number converted: 1.0 becomes 0x3F800000 and
            // comes back exactly.
            std::memcpy(&bits, &real, sizeof bits);
            PonerLE32(carga, bits);
            break;
        }
        case SCRIPT_BOOL:
            carga[0] = valor.DarBool() ? 1 : 0;
            break;
        case SCRIPT_STRING:
            // strncpy adds no terminator when the text fills the limit; the byte after it is then
            // the zero left by the memset.
            std::strncpy(reinterpret_cast<char*>(carga), valor.DarTexto(),
                         kLongitudMaximaTextoScript);
            break;
        case SCRIPT_HANDLE: {
            const CHandle* handle = valor.DarHandle();
            // A null handle is stored as 0xFFFFFFFF, which reads back as -1 and is told from a
            // real number by its sign.
            PonerLE32(carga, static_cast<uint32_t>(handle ? handle->DarNumero() : -1));
            break;
        }
        default:
            break;
    }
}

// The value a stored payload and tag hold; a handle number no loaded handle has reads as NULL,
// and a variable's address, which no load can restore, as no value.
void DecodificarCarga(const uint8_t* carga, int32_t tipo, CContextoSerializacion* contexto,
                      CValorScript* valor) {
    switch (tipo) {
        case SCRIPT_FLOAT: {
            const uint32_t bits = LeerLE32(carga);
            float real = 0.0f;
            std::memcpy(&real, &bits, sizeof real);
            valor->PonerFloat(real);
            break;
        }
        case SCRIPT_BOOL:
            valor->PonerBool(carga[0] != 0);
            break;
        case SCRIPT_STRING: {
            char texto[kTamCargaValor];
            std::memcpy(texto, carga, kTamCargaValor);
            // The stored bytes may hold no zero at all, so the terminator is forced before the
            // buffer is used as a text.
            texto[kLongitudMaximaTextoScript] = '\0';
            valor->PonerTexto(texto);
            break;
        }
        case SCRIPT_HANDLE: {
            const CEntornoScript* entorno = contexto->DarEntornoScript();
            const auto numero = static_cast<int32_t>(LeerLE32(carga));
            // A negative number is the mark of a null handle and is not looked up; without a
            // script environment every handle reads as null.
            valor->PonerHandle(entorno && numero >= 0 ? entorno->BuscarHandle(numero) : nullptr);
            break;
        }
        default:
            valor->PonerVoid();
            break;
    }
}

// One script value as 2,056 bytes, written field by field.
int SerializarValorScript(CArchivo* archivo, CContextoSerializacion* contexto,
                          CValorScript* valor) {
    uint8_t carga[kTamCargaValor];
    int32_t tipo = SCRIPT_VOID;
    if (archivo->Escribiendo()) {
        CodificarCarga(*valor, carga);
        tipo = valor->DarTipo();
        // The tag is lowered to void so that the reader restores no value instead of taking the
        // payload for a usable address.
        if (EsTipoPunteroScript(tipo)) {
            tipo = SCRIPT_VOID;
        }
    }
    // Written as zero; on load the four bytes are read only to move past them and are not checked.
    int32_t relleno = 0;
    if (archivo->SerializarBytes(carga, 1, kTamCargaValor) != 0 ||
        archivo->SerializarEntero32(&tipo) != 0 || archivo->SerializarEntero32(&relleno) != 0) {
        return 1;
    }
    // The payload comes before its tag in the record, so it can be decoded only once both have
    // been read.
    if (!archivo->Escribiendo()) {
        DecodificarCarga(carga, tipo, contexto, valor);
    }
    return 0;
}

// A count read or written as int32; on load refused when that many items of the size cannot
// be left.
void SerializarCuenta(CArchivo* archivo, int* resultado, int32_t* cuenta, int64_t bytes) {
    SerializarSiOk32(archivo, nullptr, resultado, cuenta);
    // The check comes before any caller sizes a container by the count, so a damaged record fails
    // here and not in a huge allocation.
    if (*resultado == 0 && !archivo->Escribiendo() && !CuentaLegible(archivo, *cuenta, bytes)) {
        *resultado = 1;
    }
}

// Writing walks the nodes; loading empties the list and refills it. If the count fails the list
// stays as it was, and if an item fails the list stays partly filled until Serializar empties it.
void SerializarListaEnteros(CArchivo* archivo, int* resultado, CLista<int32_t>* lista) {
    int32_t cuenta = lista->DarNumElementos();
    SerializarCuenta(archivo, resultado, &cuenta, 4);
    if (*resultado != 0) {
        return;
    }
    if (archivo->Escribiendo()) {
        for (auto* nodo = lista->DarCabeza(); nodo && *resultado == 0; nodo = nodo->siguiente) {
            SerializarSiOk32(archivo, nullptr, resultado, &nodo->elemento);
        }
        return;
    }
    lista->Vaciar();
    for (int32_t i = 0; i < cuenta && *resultado == 0; i++) {
        int32_t valor = 0;
        SerializarSiOk32(archivo, nullptr, resultado, &valor);
        lista->Anyadir(valor);
    }
}

// The list owns its texts, so it gets a duplicate that does not depend on how long the script
// value lives. If the node cannot be added the duplicate is released here, and the caller is not
// told.
void AnyadirCopia(CLista<char*>* lista, const char* texto) {
    if (char* copia = DuplicarTexto(texto)) {
        if (!lista->Anyadir(copia)) {
            ::Liberar(copia);
        }
    }
}

// The first handle of the list that names a troop the entry matches, moved to the output.
bool MoverPrimeraCoincidente(CMundo* mundo, const TElementoComposicion& elemento,
                             CLista<int32_t>* origen, CLista<int32_t>* salida) {
    for (auto* nodo = origen->DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CEnte* ente = mundo->DarTablaEntes().BuscarHandle(nodo->elemento);
        // The type is tested before the cast, because a handle of the table can name an entity
        // that is not a troop.
        if (ente && ente->DarTipo() == TIPO_TROPA &&
            elemento.Coincide(static_cast<const CTropa*>(ente))) {
            // The handle is copied out before its node is removed, and the function returns at
            // once, so the removed node is not followed.
            salida->Anyadir(nodo->elemento);
            origen->QuitarNodo(nodo);
            return true;
        }
    }
    return false;
}

}  // namespace

// --- composition entries ---

bool TElementoComposicion::TieneDefinicion() const {
    // Only the pointer that the kind selects counts. An entry of another kind, or with a null
    // pointer, has no definition and is passed over when a wave is composed.
    return clase == COMPOSICION_DEF_UNIDAD ? defUnidad != nullptr
           : clase == COMPOSICION_GRUPO_TIPO_TROPA ? grupo != nullptr
                                                  : false;
}

// Unit definitions are compared by address, so the entry matches troops of that very definition
// object, while a group decides for itself. A null pointer matches nothing.
bool TElementoComposicion::Coincide(const CTropa* tropa) const {
    if (clase == COMPOSICION_DEF_UNIDAD) {
        return defUnidad && tropa->DarDefUnidad() == defUnidad;
    }
    return clase == COMPOSICION_GRUPO_TIPO_TROPA && grupo && grupo->ContieneTropa(tropa);
}

// --- life ---

CObjetivoOleadas::~CObjetivoOleadas() {
    // The qualified call names the version that runs, since overrides of derived classes no longer
    // apply in a destructor. End does nothing when the objective is inactive, so the lists are
    // emptied once more to release their texts.
    CObjetivoOleadas::End();
    VaciarListas();
}

int CObjetivoOleadas::Init(CCerebroIA* nuevoCerebro, int32_t nuevaMinima, int32_t nuevaMaxima) {
    // The base goes first; if it fails, the fields below keep their earlier values.
    const int resultado = CObjetivo::Init(nuevoCerebro);
    if (resultado != 0) {
        return resultado;
    }
    // Emptying everything here lets the same object be initialised again without waves or
    // parameters of its earlier use.
    VaciarListas();
    uniones.clear();
    potenciaMinima = nuevaMinima;
    // The maximum is never set below the minimum here: 50 and 20 give 50 and 50.
    potenciaMaxima = std::max(nuevaMinima, nuevaMaxima);
    // -1 stands for no limit on simultaneous waves, while 0 would stop every launch.
    maxNumOleadas = -1;
    lanzarOleadas = true;
    composicionEstricta = false;
    robarTropasEducadamente = false;
    // Update decrements before it tests, so the first launch check comes on the fifteenth step.
    cuentaLanzamiento = kPeriodoLanzamiento;
    return 0;
}

// Pending unions are not touched here; Init and a failed load clear them on their own.
void CObjetivoOleadas::VaciarListas() {
    oleadas.clear();
    reserva.Vaciar();
    composicion.clear();
    peticiones.clear();
    objetivosAtracables.Vaciar();
    // These two lists hold owned C strings, so their texts must be released along with the nodes;
    // the integer lists need only be emptied.
    LiberarListaTextos(&gruposPertenecer);
    LiberarListaTextos(&gruposFuente);
    parametros.clear();
}

void CObjetivoOleadas::End() {
    // Ending an inactive objective does nothing, which lets the destructor call this without a
    // condition.
    if (!EstaActivo()) {
        return;
    }
    CReceptorTropa* gestor = ReceptorGestor();
    // The troops are pointed back at the troop manager before anything is torn down, so that none
    // goes on reporting to an ended objective. Without a brain they are left with no listener.
    for (int32_t idTropa : DarTropas()) {
        if (CTropa* tropa = TropaViva(idTropa)) {
            tropa->PonerReceptor(gestor);
        }
    }
    VaciarListas();
    CObjetivo::End();
}

// Starts the tactics of the waves present at this moment; a wave added afterwards is not started
// by this call.
void CObjetivoOleadas::Comenzar() {
    for (const auto& oleada : oleadas) {
        oleada->tactica->Start();
    }
}

// Troops are kept as handles and resolved at each use, since one may vanish between steps. The
// result is null without a world, for a handle no longer in the table and for an entity that is
// not a troop, so callers must test it.
CTropa* CObjetivoOleadas::TropaViva(int32_t idTropa) const {
    CEnte* ente = DarMundo() ? DarMundo()->DarTablaEntes().BuscarHandle(idTropa) : nullptr;
    return ente && ente->DarTipo() == TIPO_TROPA ? static_cast<CTropa*>(ente) : nullptr;
}

CReceptorTropa* CObjetivoOleadas::ReceptorGestor() const {
    return DarCerebro() ? DarCerebro()->DarGestorTropas() : nullptr;
}

// The pointer is still owned by the list and dies with the wave, so it must not be kept across
// PasoOleadas. If two waves share an id, the first one is found.
TOleada* CObjetivoOleadas::BuscarOleada(int32_t idOleada) const {
    for (const auto& oleada : oleadas) {
        if (oleada->id == idOleada) {
            return oleada.get();
        }
    }
    return nullptr;
}

// Takes ownership of the tactic and stamps the wave with the current tick. It neither starts the
// tactic nor gives it troops.
void CObjetivoOleadas::AnyadirOleada(int32_t idOleada, std::unique_ptr<CTactica> tactica) {
    auto oleada = std::make_unique<TOleada>();
    oleada->id = idOleada;
    oleada->tactica = std::move(tactica);
    oleada->tickCreacion = DarTicks();
    oleadas.push_back(std::move(oleada));
}

// --- troops ---

bool CObjetivoOleadas::TropaAnyadida(int32_t idTropa, const TRolTropa* rol) {
    if (CTropa* tropa = TropaViva(idTropa)) {
        tropa->PonerReceptor(this);
    }
    // The first value of the role is a wave id, the same slot DarRolTropa fills, so a troop that
    // comes back with its role rejoins its wave if that still exists.
    TOleada* destino = rol && rol->numValores > 0 ? BuscarOleada(rol->valores[0]) : nullptr;
    const auto pendiente =
        std::find_if(uniones.begin(), uniones.end(),
                     [idTropa](const TUnionPendiente& u) { return u.idTropa == idTropa; });
    // A pending union wins over the role and is used up here. If its wave is gone by now the
    // search gives null and the troop goes to the reserve, whatever the role said.
    if (pendiente != uniones.end()) {
        destino = BuscarOleada(pendiente->idOleada);
        uniones.erase(pendiente);
    }
    if (destino) {
        destino->tactica->AddTropa(idTropa, nullptr);
        return true;
    }
    // The troop enters the reserve before the hook is called, so the hook already finds it there.
    reserva.Anyadir(idTropa);
    TropaAReserva(idTropa);
    return true;
}

void CObjetivoOleadas::TropaQuitada(int32_t idTropa) {
    if (auto* nodo = reserva.Buscar(idTropa)) {
        reserva.QuitarNodo(nodo);
        TropaSaleDeReserva(idTropa);
    }
    // Every tactic is told, without first asking which one holds the troop.
    for (const auto& oleada : oleadas) {
        oleada->tactica->QuitarTropa(idTropa);
    }
    // A troop that is already gone has no listener to give back.
    if (CTropa* tropa = TropaViva(idTropa)) {
        tropa->PonerReceptor(ReceptorGestor());
    }
}

// Tells which wave holds the troop, in the form TropaAnyadida reads back. A troop in the reserve
// gives null, which means no wave.
std::unique_ptr<TRolTropa> CObjetivoOleadas::DarRolTropa(int32_t idTropa) const {
    for (const auto& oleada : oleadas) {
        if (oleada->tactica->ContieneTropa(idTropa)) {
            auto rol = std::make_unique<TRolTropa>();
            rol->valores[0] = oleada->id;
            rol->numValores = 2;
            return rol;
        }
    }
    return nullptr;
}

// Notes that troops derived from one in a wave belong in that same wave, for TropaAnyadida to use
// when they arrive. If troop 7 of wave 2 becomes 7, 8 and 9, the entries are 8 to 2 and 9 to 2. A
// parent in the reserve leaves no entry.
void CObjetivoOleadas::RegistrarUniones(int32_t idTropa, int32_t numero, const int32_t* tropas) {
    for (const auto& oleada : oleadas) {
        if (!oleada->tactica->ContieneTropa(idTropa)) {
            continue;
        }
        // A wave with id -1 registers no unions, so troops derived from its own get no entry.
        if (oleada->id != -1) {
            for (int32_t i = 0; i < numero; i++) {
                // The original troop can be among the resulting ones; it is in the wave already
                // and needs no entry.
                if (tropas[i] != idTropa) {
                    uniones.push_back({tropas[i], oleada->id});
                }
            }
        }
        return;
    }
}

void CObjetivoOleadas::TropasDerivadas(int32_t idTropa, int32_t numero, const int32_t* tropas) {
    // The unions are noted before the manager is told, so that if it hands over the new troops
    // during its call their wave is already known.
    RegistrarUniones(idTropa, numero, tropas);
    if (CGestorTropasIA* gestor = DarCerebro() ? DarCerebro()->DarGestorTropas() : nullptr) {
        gestor->TropasDerivadas(idTropa, numero, tropas);
    }
}

void CObjetivoOleadas::TropaDerivada(int32_t idTropa, int32_t idNueva) {
    // A single derived troop goes through the same register as a list of one, again ahead of the
    // manager.
    RegistrarUniones(idTropa, 1, &idNueva);
    if (CGestorTropasIA* gestor = DarCerebro() ? DarCerebro()->DarGestorTropas() : nullptr) {
        gestor->TropaDerivada(idTropa, idNueva);
    }
}

bool CObjetivoOleadas::ReservaCombatiendo() const {
    for (const auto* nodo = reserva.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CTropa* tropa = TropaViva(nodo->elemento);
        if (tropa && EstaTropaCombatiendo(tropa)) {
            return true;
        }
    }
    return false;
}

// A fight in the reserve or in any one wave is enough. The reserve is asked first, and the tactics
// only if it is quiet.
bool CObjetivoOleadas::EstoyCombatiendo() const {
    return ReservaCombatiendo() ||
           std::any_of(oleadas.begin(), oleadas.end(),
                       [](const auto& oleada) { return oleada->tactica->EstaCombatiendo(); });
}

// Only the reserve is offered as free; troops in a wave are left out, and so are handles that no
// longer name a troop.
void CObjetivoOleadas::ListarTropasLibres(std::vector<TTropaLibreListada>* lista) {
    lista->clear();
    for (const auto* nodo = reserva.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (CTropa* tropa = TropaViva(nodo->elemento)) {
            lista->push_back({tropa, 0.0f});
        }
    }
}

// --- the step ---

void CObjetivoOleadas::Update() {
    if (recuperarReceptores) {
        RecuperarReceptores();
    }
    CObjetivo::Update();
    // Handles of vanished troops are dropped before the waves and the launch check. The next node
    // is read first, because removing the current one invalidates its link.
    for (auto* nodo = reserva.DarCabeza(); nodo;) {
        auto* siguiente = nodo->siguiente;
        if (!TropaViva(nodo->elemento)) {
            reserva.QuitarNodo(nodo);
        }
        nodo = siguiente;
    }
    // The waves run before the launch check, so troops returning in this step can already be
    // picked for a new wave in the same step.
    PasoOleadas();
    if (--cuentaLanzamiento != 0) {
        return;
    }
    cuentaLanzamiento = kPeriodoLanzamiento;
    IntentarLanzar();
}

void CObjetivoOleadas::PasoOleadas() {
    // An index is used because finished waves are erased in place. With waves A, B and C, if B
    // ends at index 1, C moves to index 1 and is updated next, so the index must not advance after
    // an erase.
    for (size_t i = 0; i < oleadas.size();) {
        CTactica* tactica = oleadas[i]->tactica.get();
        tactica->Update();
        if (!tactica->HaTerminado()) {
            i++;
            continue;
        }
        // The troops and the id are copied out first, since erasing the wave destroys its tactic.
        CLista<int32_t> vuelven;
        tactica->GetTropas(&vuelven);
        const int32_t idOleada = oleadas[i]->id;
        oleadas.erase(oleadas.begin() + static_cast<std::ptrdiff_t>(i));
        for (const auto* nodo = vuelven.DarCabeza(); nodo; nodo = nodo->siguiente) {
            reserva.Anyadir(nodo->elemento);
            TropaAReserva(nodo->elemento);
        }
        // This hook runs last: the wave is out of the list and its troops are back in the reserve
        // by then.
        OleadaTerminada(idOleada);
    }
}

void CObjetivoOleadas::IntentarLanzar() {
    // The cheap conditions and the timing hook are tested first, because composing walks the
    // troops of several objectives and groups.
    if (!lanzarOleadas ||
        (maxNumOleadas != -1 && static_cast<int32_t>(oleadas.size()) >= maxNumOleadas) ||
        !EsMomentoDeLanzar()) {
        return;
    }
    CLista<int32_t> tropas;
    // A false result may leave a partly filled list. It is simply dropped: composing works on
    // copies, and no troop has changed owner yet.
    if (ComponerOleada(&tropas)) {
        LanzarOleada(&tropas);
    }
}

// --- composing a wave ---

void CObjetivoOleadas::ReunirCandidatas(CLista<int32_t>* atracables,
                                        CLista<int32_t>* fuentes) const {
    // Both outputs are emptied before the first return, so a missing brain or world yields two
    // empty lists and not stale candidates.
    atracables->Vaciar();
    fuentes->Vaciar();
    CCerebroIA* cerebro = DarCerebro();
    if (!cerebro || !DarMundo()) {
        return;
    }
    std::vector<int32_t> ofrecidas;
    for (const auto* nodo = objetivosAtracables.DarCabeza(); nodo; nodo = nodo->siguiente) {
        // Objectives are stored by id and looked up each time, so one that no longer exists is
        // skipped.
        CObjetivo* objetivo = cerebro->BuscarObjetivo(nodo->elemento);
        if (!objetivo) {
            continue;
        }
        ofrecidas.clear();
        // The polite mode takes only what the other objective counts as free; otherwise it is
        // asked for the troops it can spare.
        if (robarTropasEducadamente) {
            objetivo->CopiarTropasLibres(&ofrecidas, false);
        } else {
            objetivo->DarTropasPrescindibles(&ofrecidas, false);
        }
        for (int32_t idTropa : ofrecidas) {
            atracables->Anyadir(idTropa);
        }
    }
    for (const auto* nodo = gruposFuente.DarCabeza(); nodo; nodo = nodo->siguiente) {
        CLista<int32_t> deGrupo;
        DarMundo()->DarTropasDeGrupo(nodo->elemento, &deGrupo);
        for (const auto* t = deGrupo.DarCabeza(); t; t = t->siguiente) {
            const CTropa* tropa = TropaViva(t->elemento);
            // A group can hold troops of other civilisations, troops this objective already has
            // and troops another objective has just offered. Leaving these out keeps their power
            // from being counted twice.
            if (tropa && tropa->DarCivilizacion() == cerebro->DarCivilizacion() &&
                !TieneTropa(t->elemento) && !atracables->Buscar(t->elemento)) {
                fuentes->Anyadir(t->elemento);
            }
        }
    }
}

void CObjetivoOleadas::FiltrarPertenencia(CLista<int32_t>* tropas) const {
    // With no required group there is no restriction, and every candidate passes.
    if (!gruposPertenecer.DarCabeza()) {
        return;
    }
    for (auto* nodo = tropas->DarCabeza(); nodo;) {
        auto* siguiente = nodo->siguiente;
        const CTropa* tropa = TropaViva(nodo->elemento);
        bool pertenece = false;
        // Belonging to one of the groups is enough. A vanished troop never enters this loop, so it
        // counts as not belonging and is removed.
        for (const auto* g = gruposPertenecer.DarCabeza(); tropa && g && !pertenece;
             g = g->siguiente) {
            pertenece = tropa->PerteneceAGrupo(g->elemento);
        }
        if (!pertenece) {
            tropas->QuitarNodo(nodo);
        }
        nodo = siguiente;
    }
}

// Takes troops by power from the three sources in order of preference, and goes to the next only
// for what is still lacking. If 100 are needed and the reserve gives 70, the second source is
// asked for 30.
void CObjetivoOleadas::Rellenar(CLista<int32_t>* candidatas[3], CLista<int32_t>* tropas,
                                int32_t potencia) {
    for (int i = 0; i < 3 && potencia > 0; i++) {
        potencia -= SeleccionarTropasPorPotencia(candidatas[i], tropas, potencia, DarMundo(),
                                                 nullptr, true, false);
    }
}

// Each request takes at most one troop, from the first source that has a match. The match leaves
// its source, so two equal requests take two different troops. A request nobody can meet is passed
// over and does not stop the wave.
void CObjetivoOleadas::TomarPeticionesEspeciales(CLista<int32_t>* candidatas[3],
                                                 CLista<int32_t>* tropas) const {
    for (const TElementoComposicion& peticion : peticiones) {
        if (!peticion.TieneDefinicion()) {
            continue;
        }
        for (int i = 0; i < 3; i++) {
            if (MoverPrimeraCoincidente(DarMundo(), peticion, candidatas[i], tropas)) {
                break;
            }
        }
    }
}

// Takes matching troops until their power reaches the quota. Troops go whole, so the result can
// exceed it: with a quota of 50 and troops of 30 it takes two and returns 60. A quota of 0 takes
// none.
int32_t CObjetivoOleadas::TomarCuota(CLista<int32_t>* candidatas[3], CLista<int32_t>* tropas,
                                     const TElementoComposicion& elemento, int32_t cuota) const {
    int32_t tomada = 0;
    for (int i = 0; i < 3 && tomada < cuota; i++) {
        for (auto* nodo = candidatas[i]->DarCabeza(); nodo && tomada < cuota;) {
            auto* siguiente = nodo->siguiente;
            const CTropa* tropa = TropaViva(nodo->elemento);
            if (tropa && elemento.Coincide(tropa)) {
                tomada += PotenciaTropa(tropa);
                tropas->Anyadir(nodo->elemento);
                // The troop leaves the candidates so that no later entry, nor the final fill, can
                // pick it again.
                candidatas[i]->QuitarNodo(nodo);
            }
            nodo = siguiente;
        }
    }
    return tomada;
}

bool CObjetivoOleadas::ComponerOleada(CLista<int32_t>* tropas) {
    // The reserve is copied because filtering and picking remove nodes; if the wave is given up,
    // the real reserve is unchanged.
    CLista<int32_t> propias;
    for (const auto* nodo = reserva.DarCabeza(); nodo; nodo = nodo->siguiente) {
        propias.Anyadir(nodo->elemento);
    }
    FiltrarPertenencia(&propias);
    CLista<int32_t> atracables;
    CLista<int32_t> fuentes;
    ReunirCandidatas(&atracables, &fuentes);
    FiltrarPertenencia(&atracables);
    FiltrarPertenencia(&fuentes);
    // This order is the preference everywhere below: own reserve first, then other objectives,
    // then the source groups.
    CLista<int32_t>* candidatas[3] = {&propias, &atracables, &fuentes};
    int32_t disponible = 0;
    for (CLista<int32_t>* lista : candidatas) {
        disponible += PotenciaListaHandles(lista, DarMundo());
    }
    // All sources together must reach the minimum after filtering, or nothing is picked.
    if (disponible < potenciaMinima) {
        return false;
    }
    // Requests choose before the weighted entries, while the candidates are complete. Their power
    // is not added to the total below, so these troops come on top of the quotas.
    TomarPeticionesEspeciales(candidatas, tropas);
    // Weights are relative to one another. Entries without a definition are left out of the sum,
    // or their share would be lost.
    float suma = 0.0f;
    for (const TElementoComposicion& elemento : composicion) {
        if (elemento.TieneDefinicion()) {
            suma += elemento.peso;
        }
    }
    // With no usable weight the minimum is filled with troops of any kind, which also avoids
    // dividing by zero below.
    if (suma == 0.0f) {
        Rellenar(candidatas, tropas, potenciaMinima);
        return true;
    }
    int32_t total = 0;
    for (const TElementoComposicion& elemento : composicion) {
        if (!elemento.TieneDefinicion()) {
            continue;
        }
        // The minimum is shared out by weight: 100 with weights 3 and 1 gives quotas of 75 and 25.
        const float exacta = static_cast<float>(potenciaMinima) * elemento.peso / suma;
        // A share below one is no quota at all: a minimum of 10 with weight 1 out of 20 gives 0.5,
        // and so 0.
        const int32_t cuota = exacta < 1.0f ? 0 : TruncarFloatScript(exacta);
        const int32_t tomada = TomarCuota(candidatas, tropas, elemento, cuota);
        // In strict mode a single unmet quota gives up the whole wave; otherwise the gap is left
        // to the fill below.
        if (tomada < cuota && composicionEstricta) {
            return false;
        }
        total += tomada;
    }
    // Makes up for unmet quotas and for fractions cut off. A minimum of 100 over three equal
    // weights gives quotas of 33, so if each is met exactly there is 1 still to fill.
    if (total < potenciaMinima) {
        Rellenar(candidatas, tropas, potenciaMinima - total);
    }
    return true;
}

void CObjetivoOleadas::TomarTropasOleada(const CLista<int32_t>& tropas, CTactica* tactica) {
    CGestorTropasIA* gestor = DarCerebro() ? DarCerebro()->DarGestorTropas() : nullptr;
    for (const auto* nodo = tropas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const int32_t idTropa = nodo->elemento;
        // A troop of two source groups is listed twice; the tactic takes it once.
        if (tactica->ContieneTropa(idTropa)) {
            continue;
        }
        // A troop not in the reserve comes from another objective or a group. The manager assigns
        // it to this objective before it is added here.
        if (!reserva.Buscar(idTropa)) {
            if (gestor) {
                gestor->AsignarTropa(idTropa, this, true);
            }
            AnyadirTropa(idTropa, nullptr);
        }
        // The reserve is searched again because adding the troop may just have placed it there; it
        // must not stay both in the reserve and in the tactic.
        if (auto* enReserva = reserva.Buscar(idTropa)) {
            reserva.QuitarNodo(enReserva);
            TropaSaleDeReserva(idTropa);
        }
        tactica->AddTropa(idTropa, nullptr);
    }
}

void CObjetivoOleadas::AplicarParametrosTacticas(CTactica* tactica) const {
    // The stored calls are repeated in the order the script made them, so a later value for the
    // same key comes last. A call this tactic refuses is ignored, and the next ones still apply.
    for (const TParametrosTactica& llamada : parametros) {
        char mensaje[256] = "";
        (void)tactica->SetParam(llamada.valores.data(), static_cast<int>(llamada.valores.size()),
                                mensaje, sizeof mensaje);
    }
}

bool CObjetivoOleadas::GetFlag(const char* nombre) const {
    // The null test comes before strcmp, which cannot take one; a null name is left to the base
    // like any other unknown flag.
    if (!nombre || std::strcmp(nombre, "PotenciaSuficiente") != 0) {
        return CObjetivo::GetFlag(nombre);
    }
    // The outside candidates are gathered afresh at each question. This only adds up their power
    // and takes no troop.
    CLista<int32_t> atracables;
    CLista<int32_t> fuentes;
    ReunirCandidatas(&atracables, &fuentes);
    FiltrarPertenencia(&atracables);
    FiltrarPertenencia(&fuentes);
    return PotenciaListaHandles(&reserva, DarMundo()) +
               PotenciaListaHandles(&atracables, DarMundo()) +
               PotenciaListaHandles(&fuentes, DarMundo()) >=
           potenciaMinima;
}

// --- parameters ---

int CObjetivoOleadas::SetParamNumerico(const char* clave, const CValorScript* valores,
                                       int cuenta) {
    // Returns 0 when the value was stored, 1 when the key is known but its value is missing or of
    // the wrong type, and -1 when the key belongs to another setter. SetParam relies on this
    // difference.
    int32_t* entero = EsClaveIA(clave, "PotenciaMinima")   ? &potenciaMinima
                      : EsClaveIA(clave, "PotenciaMaxima") ? &potenciaMaxima
                      : EsClaveIA(clave, "MaxNumOleadas")  ? &maxNumOleadas
                                                           : nullptr;
    if (entero) {
        // The key itself is at index 0, so the value is looked for at index 1.
        if (!EsValorScript(valores, cuenta, 1, SCRIPT_FLOAT)) {
            return 1;
        }
        *entero = Entero(valores[1]);
        return 0;
    }
    bool* logico = EsClaveIA(clave, "LanzarOleadas")             ? &lanzarOleadas
                   : EsClaveIA(clave, "RobarTropasEducadamente") ? &robarTropasEducadamente
                   : EsClaveIA(clave, "ComposicionEstricta")     ? &composicionEstricta
                                                                 : nullptr;
    if (logico) {
        if (!EsValorScript(valores, cuenta, 1, SCRIPT_BOOL)) {
            return 1;
        }
        *logico = valores[1].DarBool();
        return 0;
    }
    return -1;
}

int CObjetivoOleadas::AnyadirAtracable(const CValorScript& valor, char* mensaje,
                                       size_t tamMensaje) {
    int32_t id = -1;
    if (IdObjetivoAtracable(valor, &id, mensaje, tamMensaje) != 0) {
        return 1;
    }
    // An objective listed twice would offer its troops twice and inflate the available power.
    if (!objetivosAtracables.Buscar(id)) {
        objetivosAtracables.Anyadir(id);
    }
    return 0;
}

int CObjetivoOleadas::SetParamListas(const char* clave, const CValorScript* valores, int cuenta,
                                     char* mensaje, size_t tamMensaje) {
    // With the list empty FiltrarPertenencia lets every troop through, so this lifts the
    // restriction and does not block all troops.
    if (EsClaveIA(clave, "LimpiarGruposPertenecer")) {
        LiberarListaTextos(&gruposPertenecer);
        return 0;
    }
    CLista<char*>* grupos = EsClaveIA(clave, "GrupoDebePertenecer") ? &gruposPertenecer
                            : EsClaveIA(clave, "GrupoFuente")       ? &gruposFuente
                                                                    : nullptr;
    if (grupos) {
        if (!EsValorScript(valores, cuenta, 1, SCRIPT_STRING)) {
            return ErrorMensajeIA(mensaje, tamMensaje, kErrorParametros);
        }
        AnyadirCopia(grupos, valores[1].DarTexto());
        return 0;
    }
    if (EsClaveIA(clave, "ObjetivoAtracable")) {
        // Only the presence of a value is checked here; what it may hold is decided when it is
        // turned into an id.
        return cuenta < 2 ? ErrorMensajeIA(mensaje, tamMensaje, kErrorParametros)
                          : AnyadirAtracable(valores[1], mensaje, tamMensaje);
    }
    return -1;
}

int CObjetivoOleadas::SetParamComposicion(const char* clave, const CValorScript* valores,
                                          int cuenta, char* mensaje, size_t tamMensaje) {
    if (EsClaveIA(clave, "LimpiarGrupoTendra")) {
        composicion.clear();
        return 0;
    }
    if (EsClaveIA(clave, "LimpiarPeticionesEspeciales")) {
        peticiones.clear();
        return 0;
    }
    // The keys differ in two independent ways: weighted entry or single request, which picks the
    // list, and unit definition or troop type group, which picks the lookup.
    const bool pesada =
        EsClaveIA(clave, "GrupoTendraDefUnidad") || EsClaveIA(clave, "GrupoTendraTipoTropa");
    const bool especial = EsClaveIA(clave, "IntentarTenerUnaDefUnidad") ||
                          EsClaveIA(clave, "IntentarTenerUnaDefTipoTropa");
    if (!pesada && !especial) {
        return -1;
    }
    if (!EsValorScript(valores, cuenta, 1, SCRIPT_STRING) ||
        (pesada && !EsValorScript(valores, cuenta, 2, SCRIPT_FLOAT))) {
        return ErrorMensajeIA(mensaje, tamMensaje, kErrorParametros);
    }
    // The entry is completed on its own and added only after its lookup succeeds, so an unknown
    // name leaves both lists as they were.
    TElementoComposicion elemento;
    elemento.peso = pesada ? valores[2].DarFloat() : 0.0f;
    const char* nombre = valores[1].DarTexto();
    if (EsClaveIA(clave, "GrupoTendraDefUnidad") || EsClaveIA(clave, "IntentarTenerUnaDefUnidad")) {
        elemento.clase = COMPOSICION_DEF_UNIDAD;
        elemento.defUnidad = BuscarDefUnidad(nombre);
        if (!elemento.defUnidad) {
            return ErrorMensajeIA(mensaje, tamMensaje, "La definicion de unidad no existe");
        }
    } else {
        // Without a brain there are no troop types to search, and the script gets the same error
        // as for an unknown name.
        const CDefTipoTropa* tipo = DarCerebro() ? DarCerebro()->DarDefTipoTropa() : nullptr;
        elemento.clase = COMPOSICION_GRUPO_TIPO_TROPA;
        elemento.grupo = tipo ? tipo->BuscarGrupo(nombre) : nullptr;
        if (!elemento.grupo) {
            return ErrorMensajeIA(mensaje, tamMensaje, "El tipo de tropa no existe");
        }
    }
    (pesada ? composicion : peticiones).push_back(elemento);
    return 0;
}

int CObjetivoOleadas::AplicarATacticas(int32_t idOleada, const CValorScript* valores, int cuenta,
                                       char* mensaje, size_t tamMensaje) {
    // An id of zero or more addresses one wave, and a negative one addresses all of them.
    if (idOleada >= 0) {
        TOleada* oleada = BuscarOleada(idOleada);
        if (!oleada) {
            return ErrorMensajeIA(mensaje, tamMensaje, "No existe esa tactica");
        }
        // Any non-zero result of the tactic becomes 1. A negative one passed on would look to
        // SetParam like an unknown key and send the call on to the base.
        return oleada->tactica->SetParam(valores, cuenta, mensaje, tamMensaje) != 0 ? 1 : 0;
    }
    int resultado = 0;
    // A refusal does not stop the loop: the remaining waves still get the parameter, and the
    // result tells that at least one refused.
    for (const auto& oleada : oleadas) {
        if (oleada->tactica->SetParam(valores, cuenta, mensaje, tamMensaje) != 0) {
            resultado = 1;
        }
    }
    return resultado;
}

int CObjetivoOleadas::SetParamTacticas(const char* clave, const CValorScript* valores,
                                       int cuenta, char* mensaje, size_t tamMensaje) {
    // Forgets only the calls stored for future waves; tactics already running keep what they were
    // given.
    if (EsClaveIA(clave, "ResetParametrosTacticas")) {
        parametros.clear();
        return 0;
    }
    if (EsClaveIA(clave, "Tactica")) {
        if (cuenta < 3 || !EsValorScript(valores, cuenta, 1, SCRIPT_FLOAT)) {
            return ErrorMensajeIA(mensaje, tamMensaje, kErrorParametros);
        }
        // The key and the id are stripped so that the tactic sees its own key first: "Tactica", 3,
        // key, value reaches wave 3 as key, value.
        return AplicarATacticas(Entero(valores[1]), valores + 2, cuenta - 2, mensaje, tamMensaje);
    }
    if (EsClaveIA(clave, "ParametrosTacticas")) {
        if (cuenta < 2) {
            return ErrorMensajeIA(mensaje, tamMensaje, kErrorParametros);
        }
        // A copy without the leading key is kept for AplicarParametrosTacticas to give to other
        // tactics. It is stored before the present waves are tried, so it stays even if one of
        // them refuses it.
        parametros.push_back({std::vector<CValorScript>(valores + 1, valores + cuenta)});
        return AplicarATacticas(-1, valores + 1, cuenta - 1, mensaje, tamMensaje);
    }
    return -1;
}

int CObjetivoOleadas::SetParam(const CValorScript* valores, int cuenta, char* mensaje,
                               size_t tamMensaje) {
    if (cuenta < 1 || valores[0].DarTipo() != SCRIPT_STRING) {
        return ErrorMensajeIA(mensaje, tamMensaje, kErrorParametros);
    }
    const char* clave = valores[0].DarTexto();
    int resultado = SetParamNumerico(clave, valores, cuenta);
    // The numeric setter takes no message buffer, so its error text is written here; the setters
    // below receive the buffer themselves.
    if (resultado == 1) {
        return ErrorMensajeIA(mensaje, tamMensaje, kErrorParametros);
    }
    // Each further setter is tried only while the result is negative, so an error from one that
    // knows the key ends the search.
    if (resultado < 0) resultado = SetParamListas(clave, valores, cuenta, mensaje, tamMensaje);
    if (resultado < 0) {
        resultado = SetParamComposicion(clave, valores, cuenta, mensaje, tamMensaje);
    }
    if (resultado < 0) resultado = SetParamTacticas(clave, valores, cuenta, mensaje, tamMensaje);
    // A key none of the four setters knows goes to the base with all its values.
    return resultado >= 0 ? resultado : CObjetivo::SetParam(valores, cuenta, mensaje, tamMensaje);
}

// --- the record ---

int CObjetivoOleadas::SerializarOleadas(CArchivo* archivo, CContextoSerializacion* contexto) {
    int resultado = 0;
    int32_t cuenta = static_cast<int32_t>(oleadas.size());
    SerializarCuenta(archivo, &resultado, &cuenta, kBytesMinimosOleada);
    if (resultado == 0 && !archivo->Escribiendo()) {
        oleadas.clear();
        // Empty waves are created first so that one loop can serve both directions, filling them
        // on load and writing them on save.
        for (int32_t i = 0; i < cuenta; i++) {
            oleadas.push_back(std::make_unique<TOleada>());
        }
    }
    for (const auto& oleada : oleadas) {
        SaltarBloqueSiOk(archivo, &resultado);
        SerializarSiOk32(archivo, contexto, &resultado, &oleada->id);
        if (resultado == 0) {
            // The pointer itself is passed by address because on load the wave has no tactic yet.
            resultado = SerializarTacticaPorTipo(archivo, contexto, &oleada->tactica);
        }
        SerializarSiOk32(archivo, contexto, &resultado, &oleada->tickCreacion);
        SerializarSiOk32(archivo, contexto, &resultado, &oleada->reservado);
        SaltarBloqueSiOk(archivo, &resultado);
        // A wave always has its tactic; a record without one cannot run.
        if (resultado == 0 && !oleada->tactica) {
            resultado = 1;
        }
    }
    return resultado;
}

int CObjetivoOleadas::SerializarComposicion(CArchivo* archivo, CContextoSerializacion* contexto,
                                            std::vector<TElementoComposicion>* lista) {
    int resultado = 0;
    int32_t cuenta = static_cast<int32_t>(lista->size());
    SerializarCuenta(archivo, &resultado, &cuenta, kBytesMinimosComposicion);
    if (resultado == 0 && !archivo->Escribiendo()) {
        lista->assign(static_cast<size_t>(cuenta), TElementoComposicion{});
    }
    const CDefTipoTropa* tipo = DarCerebro() ? DarCerebro()->DarDefTipoTropa() : nullptr;
    for (TElementoComposicion& elemento : *lista) {
        SaltarBloqueSiOk(archivo, &resultado);
        if (resultado == 0) resultado = archivo->SerializarFloat(&elemento.peso);
        SerializarSiOk32(archivo, contexto, &resultado, &elemento.clase);
        if (resultado != 0) {
            break;
        }
        // The kind is read first since it decides which reference follows. With an unknown kind
        // there is no telling what comes next, so the record is refused.
        if (elemento.clase == COMPOSICION_DEF_UNIDAD) {
            SerializarRefDefUnidad(archivo, contexto, &resultado, &elemento.defUnidad);
        } else if (elemento.clase == COMPOSICION_GRUPO_TIPO_TROPA) {
            SerializarRefGrupoTipoTropa(archivo, contexto, &resultado, &elemento.grupo, tipo);
        } else {
            resultado = 1;
        }
        SaltarBloqueSiOk(archivo, &resultado);
    }
    return resultado;
}

int CObjetivoOleadas::SerializarParametros(CArchivo* archivo, CContextoSerializacion* contexto) {
    int resultado = 0;
    int32_t cuenta = static_cast<int32_t>(parametros.size());
    // Each stored call takes at least its two counts of 4 bytes.
    SerializarCuenta(archivo, &resultado, &cuenta, 8);
    if (resultado == 0 && !archivo->Escribiendo()) {
        parametros.assign(static_cast<size_t>(cuenta), TParametrosTactica{});
    }
    for (TParametrosTactica& llamada : parametros) {
        SaltarBloqueSiOk(archivo, &resultado);
        int32_t numero = static_cast<int32_t>(llamada.valores.size());
        // The number of values goes into the record twice, and on load both copies must agree
        // before it is used.
        int32_t repetido = numero;
        SerializarSiOk32(archivo, contexto, &resultado, &numero);
        if (resultado == 0) resultado = archivo->SerializarEntero(&repetido);
        if (resultado != 0) {
            break;
        }
        if (!archivo->Escribiendo()) {
            // Stored values all have the same size, so the number can be checked against what is
            // left before the vector is sized.
            if (numero != repetido || !CuentaLegible(archivo, numero, kBytesValorGuardado)) {
                return 1;
            }
            llamada.valores.assign(static_cast<size_t>(numero), CValorScript{});
        }
        for (CValorScript& valor : llamada.valores) {
            if (resultado == 0) resultado = SerializarValorScript(archivo, contexto, &valor);
        }
        SaltarBloqueSiOk(archivo, &resultado);
    }
    return resultado;
}

// Unions still waiting at the time of saving are kept, so a derived troop that arrives after the
// load still finds its wave.
int CObjetivoOleadas::SerializarUniones(CArchivo* archivo, CContextoSerializacion* contexto) {
    int resultado = 0;
    int32_t cuenta = static_cast<int32_t>(uniones.size());
    SerializarCuenta(archivo, &resultado, &cuenta, 8);
    if (resultado == 0 && !archivo->Escribiendo()) {
        uniones.assign(static_cast<size_t>(cuenta), TUnionPendiente{});
    }
    for (TUnionPendiente& entrada : uniones) {
        SaltarBloqueSiOk(archivo, &resultado);
        SerializarSiOk32(archivo, contexto, &resultado, &entrada.idTropa);
        SerializarSiOk32(archivo, contexto, &resultado, &entrada.idOleada);
        SaltarBloqueSiOk(archivo, &resultado);
    }
    return resultado;
}

int CObjetivoOleadas::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    // The same sequence serves for writing and reading, so the order of the fields and block marks
    // below is the format: moving one makes existing records unreadable. After an error the
    // remaining steps do nothing.
    int resultado = AbrirRegistro(archivo, contexto, MARCO_AMBOS);
    for (int32_t* campo : {&potenciaMinima, &potenciaMaxima, &maxNumOleadas}) {
        SerializarSiOk32(archivo, contexto, &resultado, campo);
    }
    if (resultado == 0) resultado = archivo->SerializarBool(&lanzarOleadas);
    SerializarSiOk32(archivo, contexto, &resultado, &cuentaLanzamiento);
    SaltarBloqueSiOk(archivo, &resultado);
    if (resultado == 0) resultado = SerializarOleadas(archivo, contexto);
    SaltarBloqueSiOk(archivo, &resultado);
    SerializarListaEnteros(archivo, &resultado, &reserva);
    SerializarListaEnteros(archivo, &resultado, &objetivosAtracables);
    SaltarBloqueSiOk(archivo, &resultado);
    SerializarListaTextos(archivo, contexto, &resultado, &gruposFuente);
    SerializarListaTextos(archivo, contexto, &resultado, &gruposPertenecer);
    SaltarBloqueSiOk(archivo, &resultado);
    if (resultado == 0) resultado = archivo->SerializarBool(&composicionEstricta);
    if (resultado == 0) resultado = archivo->SerializarBool(&robarTropasEducadamente);
    SaltarBloqueSiOk(archivo, &resultado);
    if (resultado == 0) resultado = SerializarComposicion(archivo, contexto, &composicion);
    if (resultado == 0) resultado = SerializarComposicion(archivo, contexto, &peticiones);
    SaltarBloqueSiOk(archivo, &resultado);
    if (resultado == 0) resultado = SerializarParametros(archivo, contexto);
    if (resultado == 0) resultado = SerializarUniones(archivo, contexto);
    SaltarBloqueSiOk(archivo, &resultado);
    if (archivo->Escribiendo()) {
        return resultado;
    }
    // A failed load may have filled some of the lists. They are all emptied so that no half-read
    // wave or troop is left to run.
    if (resultado != 0) {
        VaciarListas();
        uniones.clear();
        return resultado;
    }
    // The listener is not saved, and the troop manager, loaded after its objectives, takes every
    // troop it lists: the troops report to the objective again from its first step.
    recuperarReceptores = true;
    return 0;
}

void CObjetivoOleadas::RecuperarReceptores() {
    // Lowered at once, so the listeners are restored a single time after each load.
    recuperarReceptores = false;
    for (int32_t idTropa : DarTropas()) {
        if (CTropa* tropa = TropaViva(idTropa)) {
            tropa->PonerReceptor(this);
        }
    }
}

// --- periodic waves ---

int CObjetivoOleadasPeriodicas::Init(CCerebroIA* nuevoCerebro, int32_t potenciaMinima,
                                     int32_t potenciaMaxima, uint32_t nuevoMin,
                                     uint32_t nuevoMax) {
    const int resultado = CObjetivoOleadas::Init(nuevoCerebro, potenciaMinima, potenciaMaxima);
    if (resultado != 0) {
        return resultado;
    }
    periodoMin = nuevoMin;
    // As with the power range, the longest wait is never set below the shortest.
    periodoMax = std::max(nuevoMin, nuevoMax);
    // The first wait is drawn too, so the count towards the first wave starts here.
    SortearPeriodo();
    return 0;
}

// Restarts the count and draws the next wait. Limits of 100 and 130 give 100 plus a random number
// drawn for 30; equal limits give a fixed wait and draw nothing.
void CObjetivoOleadasPeriodicas::SortearPeriodo() {
    ticksDesdeOleada = 0;
    ticksParaOleada =
        periodoMax > periodoMin
            ? periodoMin + static_cast<uint32_t>(
                               AleatorioEntero(static_cast<int32_t>(periodoMax - periodoMin)))
            : periodoMin;
}

void CObjetivoOleadasPeriodicas::Update() {
    CObjetivoOleadas::Update();
    // Counted after the base step, so a launch check sees the steps completed before this one. A
    // launch inside that step resets the count to 0, and it leaves here as 1.
    ticksDesdeOleada++;
}

// Only starts the next wait; no troop of the list is taken here.
void CObjetivoOleadasPeriodicas::LanzarOleada(CLista<int32_t>* /*tropas*/) { SortearPeriodo(); }

int CObjetivoOleadasPeriodicas::SetParam(const CValorScript* valores, int cuenta, char* mensaje,
                                         size_t tamMensaje) {
    const char* clave =
        EsValorScript(valores, cuenta, 0, SCRIPT_STRING) ? valores[0].DarTexto() : "";
    const bool minimo = EsClaveIA(clave, "PeriodoMin");
    const bool maximo = EsClaveIA(clave, "PeriodoMax");
    const bool retardo = EsClaveIA(clave, "RetardoSiguiente");
    if (!minimo && !maximo && !retardo) {
        return CObjetivoOleadas::SetParam(valores, cuenta, mensaje, tamMensaje);
    }
    if (!EsValorScript(valores, cuenta, 1, SCRIPT_FLOAT)) {
        return ErrorMensajeIA(mensaje, tamMensaje, kErrorParametros);
    }
    const uint32_t pasos = Pasos(valores[1]);
    if (retardo) {
        // The delay runs from now, not from the last wave: with 40 steps elapsed, 2 seconds are 30
        // steps and the target becomes 70. The limits stay the same, and the draw after the next
        // launch uses them again.
        ticksParaOleada = ticksDesdeOleada + pasos;
        return 0;
    }
    if (minimo) {
        periodoMin = pasos;
        // A minimum above the maximum pulls it up: limits of 150 and 300 with a new minimum of 450
        // become 450 and 450.
        periodoMax = std::max(periodoMax, pasos);
    } else if (pasos >= periodoMin) {
        periodoMax = pasos;
    } else {
        // A maximum below the minimum is ignored but still reported as accepted, and the wait in
        // course goes on.
        return 0;
    }
    // An accepted limit restarts the wait from zero, so steps already counted are lost.
    SortearPeriodo();
    return 0;
}

int CObjetivoOleadasPeriodicas::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    // The base record comes first, and if it fails the periods keep their present values.
    int resultado = CObjetivoOleadas::Serializar(archivo, contexto);
    if (resultado != 0) {
        return resultado;
    }
    resultado = SaltarBloqueArchivo(archivo);
    // The elapsed steps and the drawn wait are saved with the limits, so a loaded game resumes the
    // same countdown without a new draw.
    for (uint32_t* campo : {&periodoMin, &periodoMax, &ticksDesdeOleada, &ticksParaOleada}) {
        SerializarSiOk32(archivo, contexto, &resultado, campo);
    }
    SaltarBloqueSiOk(archivo, &resultado);
    return resultado;
}

void CObjetivoOleadas::DebugDraw(IRenderContext* contexto) {
    // Only the waves are drawn, each by its own tactic; the reserve shows nothing here.
    for (const auto& oleada : oleadas) {
        if (oleada->tactica) {
            oleada->tactica->DebugDraw(contexto);
        }
    }
}
