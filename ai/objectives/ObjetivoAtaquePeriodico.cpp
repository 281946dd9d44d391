/*
 * Launches attack groups at regular intervals, each run by its own tactic. Troops that join wait
 * in a gathering tactic; when the period is up, they and the reserve troops of the named groups
 * are weighed together, and if they are strong enough a selection leaves as a new group. The group
 * attacks from memory when the brain remembers a strongest zone, and otherwise patrols a random
 * route. Patrols that are not fighting can later be turned into attacks or moved to another route.
 * The flag aceptando links the hand-over of troops with TropaAnyadida, so Recibir must restore it.
 */
#include "ai/objectives/ObjetivoAtaquePeriodico.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "ai/analysis/ListasTropas.h"
#include "ai/analysis/RegistroRutas.h"
#include "ai/objectives/ObjetivoTacticaScript.h"
#include "ai/objectives/TacticaPorTipo.h"
#include "ai/objectives/TacticaPropia.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/GestorTropasIA.h"
#include "ai/strategies/MemoriaIA.h"
#include "ai/strategies/ReservaTropas.h"
#include "ai/tactics/ParametrosIA.h"
#include "ai/tactics/TacticaLanzarAtaque.h"
#include "ai/tactics/TacticaPatrullarGrupo.h"
#include "base/Archivo.h"
#include "base/GestorMemoria.h"
#include "base/Texto.h"
#include "defs/LecturaDefiniciones.h"
#include "orders/Aleatorio.h"
#include "script/ValorScript.h"
#include "troops/Ruta.h"
#include "troops/Tropa.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

namespace {

// Turns script times into ticks: a time of 60 becomes 900.
constexpr int32_t kPasosPorSegundo = 15;
// Bytes an attack group's entry takes at least: its presence byte.
constexpr int64_t kBytesMinimosAtaque = 1;

// Values that are not text become an empty one, so the name comparisons and lookups always get a
// string.
const char* Texto(const CValorScript& valor) {
    return valor.DarTipo() == SCRIPT_STRING ? valor.DarTexto() : "";
}

// The live troop of the handle, or null.
CTropa* TropaViva(CMundo* mundo, int32_t idTropa) {
    CEnte* ente = mundo ? mundo->DarTablaEntes().BuscarHandle(idTropa) : nullptr;
    // A handle may belong to another kind of entity, so the type is checked before the cast.
    return ente && ente->DarTipo() == TIPO_TROPA ? static_cast<CTropa*>(ente) : nullptr;
}

}  // namespace

CObjetivoAtaquePeriodico::~CObjetivoAtaquePeriodico() {
    CObjetivoAtaquePeriodico::End();
    // End returns early on an objective that is not active, yet SetParam may have added group
    // names to it; their copies are released here.
    LiberarListaTextos(&grupos);
}

int CObjetivoAtaquePeriodico::Init(CCerebroIA* nuevoCerebro, const char* nombreGrupo, CRuta* ruta,
                                   int32_t nuevaPotenciaMinima, int32_t nuevoPeriodo) {
    const int resultado = CObjetivo::Init(nuevoCerebro);
    if (resultado != 0) {
        return resultado;
    }
    // Drops tactics, names and routes left from an earlier use before the new ones go in.
    VaciarEstado();
    reunion.reset(new (std::nothrow) CTacticaLanzarAtaquePunto);
    if (!reunion ||
        reunion->Init(DarMundo(), nuevoCerebro ? nuevoCerebro->DarCivilizacion() : nullptr,
                      nuevoCerebro, 0, 0) != 0) {
        // The base is active by now, so End clears the state and closes it as well.
        End();
        return 1;
    }
    if (ruta) {
        rutas.Anyadir(ruta);
    }
    // The list holds its own copies of the names, which is why one that cannot be added is freed
    // at once.
    if (char* copia = nombreGrupo ? DuplicarTexto(nombreGrupo) : nullptr) {
        if (!grupos.Anyadir(copia)) {
            ::Liberar(copia);
        }
    }
    potenciaMinima = nuevaPotenciaMinima;
    periodo = nuevoPeriodo;
    // With a period of 0 routes do not change; SetParamTiempo relies on this starting tick to
    // recognise a change time that has not been moved yet.
    siguienteCambioRuta = DarTicks();
    periodoCambioRuta = 0;
    // The first attack is due one whole period after the start, not at once.
    siguienteAtaque = periodo + DarTicks();
    aceptando = true;
    // -1 means no limit on the number of groups.
    maxGrupos = -1;
    moverFisico = false;
    return 0;
}

void CObjetivoAtaquePeriodico::VaciarEstado() {
    reunion.reset();
    ataques.clear();
    LiberarListaTextos(&grupos);
    rutas.Vaciar();
}

void CObjetivoAtaquePeriodico::End() {
    if (!EstaActivo()) {
        return;
    }
    VaciarEstado();
    CObjetivo::End();
}

void CObjetivoAtaquePeriodico::Comenzar() {
    if (reunion) {
        reunion->Start();
    }
}

// While Recibir is collecting an attack the flag is down, and a troop then joins the objective
// without entering the gathering tactic. The troop is accepted in both cases.
bool CObjetivoAtaquePeriodico::TropaAnyadida(int32_t idTropa, const TRolTropa* /*rol*/) {
    if (aceptando && reunion) {
        reunion->AddTropa(idTropa, nullptr);
    }
    return true;
}

void CObjetivoAtaquePeriodico::TropaQuitada(int32_t idTropa) {
    for (const auto& ataque : ataques) {
        ataque->QuitarTropa(idTropa);
    }
}

bool CObjetivoAtaquePeriodico::EstoyCombatiendo() const {
    return std::any_of(ataques.begin(), ataques.end(),
                       [](const auto& ataque) { return ataque->EstaCombatiendo(); });
}

// --- the step ---

void CObjetivoAtaquePeriodico::Update() {
    CObjetivo::Update();
    for (const auto& ataque : ataques) {
        ataque->Update();
    }
    // Empty groups go before the limit is checked below, so a group that has just lost its last
    // troop no longer takes up a place.
    QuitarAtaquesVacios();
    AtacarZonaMasFuerte();
    if (DarTicks() >= siguienteAtaque) {
        // The time moves on even if the limit or a lack of power prevents the attack, so the next
        // try comes a period later. Adding to the old due time rather than to the current tick
        // keeps the rhythm: due at 900 with a period of 900, the next is 1800 even if this step
        // runs at 905.
        siguienteAtaque += periodo;
        if (maxGrupos == -1 || static_cast<int32_t>(ataques.size()) < maxGrupos) {
            DecidirAtaque();
        }
    }
    if (periodoCambioRuta != 0 && DarTicks() >= siguienteCambioRuta) {
        siguienteCambioRuta += periodoCambioRuta;
        CambiarRutas();
    }
}

void CObjetivoAtaquePeriodico::QuitarAtaquesVacios() {
    ataques.erase(std::remove_if(ataques.begin(), ataques.end(),
                                 [](const auto& ataque) { return !ataque->TieneTropas(); }),
                  ataques.end());
}

// Goes through the script parameter interface, so one call serves whatever kind of tactic is
// passed. Only tactics made after a change of the setting get the new value.
void CObjetivoAtaquePeriodico::PonerMoverFisico(CTactica* tactica) const {
    CValorScript valores[2];
    valores[0].PonerTexto("MoverFisico");
    valores[1].PonerBool(moverFisico);
    tactica->SetParam(valores, 2, nullptr, 0);
}

std::unique_ptr<CTactica> CObjetivoAtaquePeriodico::NuevoAtaquePunto() const {
    std::unique_ptr<CTactica> nueva = CrearAtaqueMemoria(DarCerebro());
    if (nueva) {
        PonerMoverFisico(nueva.get());
    }
    return nueva;
}

std::unique_ptr<CTactica> CObjetivoAtaquePeriodico::NuevoAtaqueRuta(CRuta* ruta) const {
    auto* patrulla = new (std::nothrow) CTacticaPatrullarGrupo;
    // Ownership is taken before Init, so a patrol that fails to initialise is deleted on return;
    // the raw pointer stays for the calls that need the concrete type.
    std::unique_ptr<CTactica> nueva(patrulla);
    if (!patrulla || patrulla->Init(DarCerebro(), ruta, 0) != 0) {
        return nullptr;
    }
    PonerMoverFisico(patrulla);
    return nueva;
}

void CObjetivoAtaquePeriodico::AtacarZonaMasFuerte() {
    const CMemoriaIA* memoria = DarCerebro() ? DarCerebro()->DarMemoria() : nullptr;
    if (!memoria || !memoria->DarZonaMasFuerte()) {
        return;
    }
    for (size_t i = 0; i < ataques.size(); i++) {
        // Groups already fighting are left alone, as are those whose tactic is not a patrol.
        if (ataques[i]->GetTipo() != TACTICA_PATRULLAR_GRUPO || ataques[i]->EstaCombatiendo()) {
            continue;
        }
        // If no replacement can be made the group keeps its patrol, and the next step tries again
        // while the zone is still remembered.
        if (std::unique_ptr<CTactica> nueva = NuevoAtaquePunto()) {
            RelevarTactica(&ataques[i], std::move(nueva));
        }
    }
}

// Gathers candidates from two sources, the reserve's named groups and the troops waiting in the
// gathering tactic, and launches only if their joint power reaches the minimum. Nothing has been
// moved up to that point, so giving up leaves the troops where they were.
void CObjetivoAtaquePeriodico::DecidirAtaque() {
    CCerebroIA* cerebro = DarCerebro();
    CGestorTropasIA* gestor = cerebro ? cerebro->DarGestorTropas() : nullptr;
    if (!gestor) {
        return;
    }
    CReservaTropas reserva;
    gestor->ConstruirReserva(&reserva, nullptr);
    CLista<TTropaPeso> pares;
    reserva.DarTropasDeGruposNombrados(&pares, grupos);
    CLista<CTropa*> tropas;
    for (const auto* nodo = pares.DarCabeza(); nodo; nodo = nodo->siguiente) {
        tropas.Anyadir(nodo->elemento.tropa);
    }
    CLista<int32_t> esperando;
    if (reunion) {
        reunion->GetTropas(&esperando);
    }
    for (const auto* nodo = esperando.DarCabeza(); nodo; nodo = nodo->siguiente) {
        // The gathering tactic gives handles, and those without a live troop behind them are
        // skipped.
        if (CTropa* tropa = TropaViva(DarMundo(), nodo->elemento)) {
            tropas.Anyadir(tropa);
        }
    }
    if (PotenciaListaTropas(&tropas) < potenciaMinima) {
        return;
    }
    CLista<int32_t> candidatas;
    for (const auto* nodo = tropas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        candidatas.Anyadir(nodo->elemento->DarHandle());
    }
    Lanzar(&candidatas);
}

// The tactic is made before any troop is taken: without a route, or if creation fails, the
// candidates stay with their present owners. The reference point handed to the selection is the
// zone's centre or the first node of the route.
void CObjetivoAtaquePeriodico::Lanzar(CLista<int32_t>* candidatas) {
    const CMemoriaIA* memoria = DarCerebro() ? DarCerebro()->DarMemoria() : nullptr;
    const CElementoMemoria* zona = memoria ? memoria->DarZonaMasFuerte() : nullptr;
    TVector2D referencia{};
    std::unique_ptr<CTactica> ataque;
    if (zona) {
        referencia = zona->DarCentro();
        ataque = NuevoAtaquePunto();
    } else {
        CRuta* ruta = RutaAleatoria();
        if (!ruta) {
            return;
        }
        if (const TNodoRuta* nodo = ruta->DarPrimerNodo()) {
            referencia = nodo->punto;
        }
        ataque = NuevoAtaqueRuta(ruta);
    }
    if (!ataque) {
        return;
    }
    CLista<int32_t> seleccion;
    SeleccionarTropasPorPotencia(candidatas, &seleccion, potenciaMinima, DarMundo(), &referencia,
                                 false, true);
    // The objective must own the troops before the attack gets them; the group joins the list only
    // once it is filled and started.
    Recibir(seleccion);
    ataque->AnyadirTropas(&seleccion, nullptr);
    ataque->Start();
    ataques.push_back(std::move(ataque));
}

// Makes the selected troops members of this objective and takes them out of the gathering tactic,
// so none answers to both it and the new attack. The brain must exist; DecidirAtaque has checked
// it.
void CObjetivoAtaquePeriodico::Recibir(const CLista<int32_t>& seleccion) {
    std::vector<int32_t> ids;
    for (const auto* nodo = seleccion.DarCabeza(); nodo; nodo = nodo->siguiente) {
        ids.push_back(nodo->elemento);
    }
    // Cleared before the hand-over, so that no troop of the attack joins the gathering tactic.
    aceptando = false;
    if (CGestorTropasIA* gestor = DarCerebro()->DarGestorTropas()) {
        gestor->ReasignarTropas(ids, this);
    }
    for (int32_t id : ids) {
        // Troops already in the objective may have been waiting in the gathering tactic and have
        // to leave it. Those the manager's hand-over did not bring in are added directly, with the
        // flag still down.
        if (TieneTropa(id)) {
            if (reunion) {
                reunion->QuitarTropa(id);
            }
        } else {
            AnyadirTropa(id, nullptr);
        }
    }
    aceptando = true;
}

void CObjetivoAtaquePeriodico::CambiarRutas() {
    // With fewer than two routes there is nothing to change to.
    if (rutas.DarNumElementos() < 2) {
        return;
    }
    for (size_t i = 0; i < ataques.size(); i++) {
        if (ataques[i]->GetTipo() != TACTICA_PATRULLAR_GRUPO || ataques[i]->EstaCombatiendo()) {
            continue;
        }
        CRuta* ruta = RutaAleatoria();
        // Drawing the route it already follows leaves the patrol undisturbed until the next
        // change. The cast is valid because the type was checked above.
        if (ruta == static_cast<const CTacticaPatrullarGrupo*>(ataques[i].get())->DarRuta()) {
            continue;
        }
        if (std::unique_ptr<CTactica> nueva = NuevoAtaqueRuta(ruta)) {
            RelevarTactica(&ataques[i], std::move(nueva));
        }
    }
}

CRuta* CObjetivoAtaquePeriodico::RutaAleatoria() const {
    const int32_t cuenta = rutas.DarNumElementos();
    if (cuenta == 0) {
        return nullptr;
    }
    // The clamp keeps the walk inside the list: with 3 routes the index is at most 2, which takes
    // two steps from the head to the last node.
    const int32_t indice = std::min(AleatorioEntero(cuenta), cuenta - 1);
    const auto* nodo = rutas.DarCabeza();
    for (int32_t i = 0; i < indice; i++) {
        nodo = nodo->siguiente;
    }
    return nodo->elemento;
}

// --- parameters ---

int32_t CObjetivoAtaquePeriodico::Acercar(int32_t siguiente, int32_t nuevoPeriodo) const {
    // As unsigned numbers, a tick already due counts as farther than any period.
    const uint32_t pendiente = static_cast<uint32_t>(siguiente) - static_cast<uint32_t>(DarTicks());
    return DarTicks() +
           static_cast<int32_t>(std::min(pendiente, static_cast<uint32_t>(nuevoPeriodo)));
}

int CObjetivoAtaquePeriodico::SetParamTiempo(const char* clave, const CValorScript& valor) {
    const int32_t pasos = TruncarFloatScript(NumeroScript(valor)) * kPasosPorSegundo;
    if (std::strcmp(clave, "Periodo") == 0) {
        periodo = pasos;
        siguienteAtaque = Acercar(siguienteAtaque, pasos);
        return 0;
    }
    // "CambiarRuta" only with a number.
    if (valor.DarTipo() != SCRIPT_FLOAT) {
        return 0;
    }
    periodoCambioRuta = pasos;
    // A time equal to the current tick, as Init leaves it, would give a wait of 0 in Acercar and
    // change routes at once; it gets a full period instead.
    siguienteCambioRuta = siguienteCambioRuta == DarTicks() ? DarTicks() + pasos
                                                            : Acercar(siguienteCambioRuta, pasos);
    return 0;
}

// Handles the keywords that edit the route and group lists. The result cannot tell a keyword that
// was carried out from one that is not known here, as both give 0, so atendido reports that
// separately.
int CObjetivoAtaquePeriodico::SetParamLista(const char* clave, const CValorScript& valor,
                                            char* mensaje, size_t tamMensaje, bool* atendido) {
    *atendido = true;
    const char* nombre = Texto(valor);
    if (std::strcmp(clave, "AnyadirRuta") == 0) {
        CRegistroRutas* registro = DarMundo() ? DarMundo()->DarRegistroRutas() : nullptr;
        CRuta* ruta = registro ? registro->BuscarRuta(nombre) : nullptr;
        if (!ruta) {
            EscribirMensajeIA(mensaje, tamMensaje, "La ruta [%s] no existe", nombre);
            return 1;
        }
        rutas.Anyadir(ruta);
        return 0;
    }
    if (std::strcmp(clave, "QuitarRuta") == 0) {
        CRegistroRutas* registro = DarMundo() ? DarMundo()->DarRegistroRutas() : nullptr;
        CRuta* ruta = registro ? registro->BuscarRuta(nombre) : nullptr;
        rutas.QuitarNodo(ruta ? rutas.Buscar(ruta) : nullptr);
        return 0;
    }
    if (std::strcmp(clave, "AnyadirGrupo") == 0) {
        if (char* copia = DuplicarTexto(nombre)) {
            if (!grupos.Anyadir(copia)) {
                ::Liberar(copia);
            }
        }
        return 0;
    }
    if (std::strcmp(clave, "QuitarGrupo") == 0) {
        for (auto* nodo = grupos.DarCabeza(); nodo; nodo = nodo->siguiente) {
            if (std::strcmp(nodo->elemento, nombre) == 0) {
                ::Liberar(nodo->elemento);
                grupos.QuitarNodo(nodo);
                // The node is gone, so the loop must not go on to read its successor. Only the
                // first of several equal names is removed.
                break;
            }
        }
        return 0;
    }
    *atendido = false;
    return 0;
}

int CObjetivoAtaquePeriodico::SetParam(const CValorScript* valores, int cuenta, char* mensaje,
                                       size_t tamMensaje) {
    if (cuenta < 2 || valores[0].DarTipo() != SCRIPT_STRING) {
        return ErrorMensajeIA(mensaje, tamMensaje, "Numero de parametros incorrecto");
    }
    const char* clave = valores[0].DarTexto();
    const CValorScript& valor = valores[1];
    bool atendido = false;
    // The list keywords are tried first; the scalar ones below are reached only when none of them
    // matched.
    const int resultado = SetParamLista(clave, valor, mensaje, tamMensaje, &atendido);
    if (atendido) {
        return resultado;
    }
    if (std::strcmp(clave, "PotenciaMinima") == 0) {
        potenciaMinima = TruncarFloatScript(NumeroScript(valor));
        return 0;
    }
    if (std::strcmp(clave, "MaxNumGrupos") == 0) {
        maxGrupos = TruncarFloatScript(NumeroScript(valor));
        return 0;
    }
    if (std::strcmp(clave, "Periodo") == 0 || std::strcmp(clave, "CambiarRuta") == 0) {
        return SetParamTiempo(clave, valor);
    }
    // This keyword ignores case, unlike the others. A value that is not a boolean is accepted
    // without changing anything.
    if (CompararSinMayusculas(clave, "MoverFisico") == 0) {
        if (valor.DarTipo() == SCRIPT_BOOL) {
            moverFisico = valor.DarBool();
        }
        return 0;
    }
    return ErrorMensajeIA(mensaje, tamMensaje, "Parametro desconocido");
}

// --- the record ---

int CObjetivoAtaquePeriodico::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = AbrirRegistro(archivo, contexto, MARCO_AMBOS);
    int32_t cuenta = static_cast<int32_t>(ataques.size());
    SerializarSiOk32(archivo, contexto, &resultado, &cuenta);
    if (resultado == 0 && !archivo->Escribiendo()) {
        // The old contents go before the count is checked, so a refused count leaves the objective
        // empty rather than half replaced.
        VaciarEstado();
        // Checks the count against the archive before the list is sized by it, so a damaged record
        // cannot ask for a huge allocation.
        if (!CuentaLegible(archivo, cuenta, kBytesMinimosAtaque)) {
            return 1;
        }
        ataques.resize(static_cast<size_t>(cuenta));
    }
    for (auto& ataque : ataques) {
        if (resultado == 0) resultado = SerializarTacticaPorTipo(archivo, contexto, &ataque);
    }
    // An entry saved without its group holds nothing to run.
    ataques.erase(std::remove(ataques.begin(), ataques.end(), nullptr), ataques.end());
    if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) resultado = SerializarTacticaPropia(archivo, contexto, &reunion);
    if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
    SerializarSiOk32(archivo, contexto, &resultado, &potenciaMinima);
    SerializarSiOk32(archivo, contexto, &resultado, &periodo);
    if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
    SerializarListaRefRutas(archivo, contexto, &resultado, &rutas, DarMundo());
    if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
    SerializarListaTextos(archivo, contexto, &resultado, &grupos);
    if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
    for (int32_t* campo :
         {&maxGrupos, &siguienteAtaque, &siguienteCambioRuta, &periodoCambioRuta}) {
        SerializarSiOk32(archivo, contexto, &resultado, campo);
    }
    if (resultado == 0) resultado = archivo->SerializarBool(&aceptando);
    if (resultado == 0) resultado = archivo->SerializarBool(&moverFisico);
    if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
    if (resultado != 0 && !archivo->Escribiendo()) {
        // A load that breaks off midway must not leave some groups, routes or names behind.
        VaciarEstado();
    }
    return resultado;
}
