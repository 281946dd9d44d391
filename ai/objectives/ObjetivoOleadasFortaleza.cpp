/*
 * Sends waves of troops against one fortress, each launched when a countdown runs out. Script
 * calls fill a list of wave definitions; ProgramarOleada draws the countdown from a definition's
 * delays, and IntentarOleada launches either the troops of a named group or a selection composed
 * from the reserve, other objectives and source groups. A launched wave is a tactic owned by the
 * objective and stepped until it ends, after which its troops pass to the holding groups and not
 * to the reserve. The launch count and the definition list together decide which definition comes
 * next in a sequence, so a launch advances the count before it draws the next countdown.
 */
#include "ai/objectives/ObjetivoOleadasFortaleza.h"

#include <algorithm>
#include <cstring>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/DatosIAMision.h"
#include "ai/groups/ListaRegistros.h"
#include "ai/objectives/CreacionObjetivos.h"
#include "ai/objectives/TacticaPorTipo.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/GestorTropasIA.h"
#include "ai/strategies/RegistroGrupos.h"
#include "ai/tactics/ParametrosIA.h"
#include "ai/tactics/TacticaAtaqueFrontalFort.h"
#include "base/Archivo.h"
#include "base/GestorMemoria.h"
#include "defs/LecturaDefiniciones.h"
#include "defs/TiposTropa.h"
#include "map/MapaLogico.h"
#include "orders/Aleatorio.h"
#include "script/ValorScript.h"
#include "troops/Tropa.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

namespace {

constexpr char kErrorParametros[] = "Error en los parametros";
constexpr int32_t kPasosPorSegundo = 15;
// No more waves: the countdown is never reached.
constexpr int32_t kSinMasOleadas = 2147483647;
// Steps before a wave that could not be composed is tried again, less one.
constexpr int32_t kReintentoOleada = 15;
// The smallest records read back: a wave's presence byte, a definition's fields.
constexpr int64_t kBytesMinimosOleada = 1;
constexpr int64_t kBytesMinimosDefinicion = 30;

// Seconds, truncated, in steps.
int32_t Pasos(const CValorScript& valor) {
    // The fraction is cut before the multiplication: 2.9 seconds become 2 and then 30 steps, not
    // 43.
    return TruncarFloatScript(valor.DarFloat()) * kPasosPorSegundo;
}

// A draw between the bounds: the minimum when both are equal, else the minimum plus the game
// generator's draw, lowered to the maximum (which a maximum below the minimum yields).
int32_t SortearEntre(int32_t minimo, int32_t maximo) {
    // Equal bounds return without using the game's generator, so a fixed delay or amount does not
    // advance its sequence.
    if (minimo == maximo) {
        return minimo;
    }
    // The bounds 30 and 45 ask for a draw with 16 and add it to 30. The sum and the difference are
    // taken in 64 bits because bounds far apart would overflow 32.
    const int64_t sorteo =
        static_cast<int64_t>(minimo) +
        AleatorioEntero(static_cast<int32_t>(static_cast<int64_t>(maximo) - minimo + 1));
    // With the bounds swapped, such as 45 and 30, the result is 30 whatever was drawn. Otherwise
    // the clamp keeps a draw equal to its own argument from passing the maximum.
    return maximo < minimo ? maximo : static_cast<int32_t>(std::min<int64_t>(sorteo, maximo));
}

// The list owns the copy once Anyadir takes it. When it is refused, nobody else holds the text, so
// it is freed here; a failed duplication adds nothing.
void AnyadirCopia(CLista<char*>* lista, const char* texto) {
    if (char* copia = DuplicarTexto(texto)) {
        if (!lista->Anyadir(copia)) {
            Liberar(copia);
        }
    }
}

// An absent id is a normal case: TropaQuitada calls this for troops that may be in a wave or a
// holding group instead of the reserve.
void QuitarPrimera(std::vector<int32_t>* lista, int32_t id) {
    const auto encontrada = std::find(lista->begin(), lista->end(), id);
    if (encontrada != lista->end()) {
        lista->erase(encontrada);
    }
}

bool Contiene(const std::vector<int32_t>& lista, int32_t id) {
    return std::find(lista.begin(), lista.end(), id) != lista.end();
}

}  // namespace

// The group name is a text of the definition's own, made by DuplicarTexto or read from the record,
// so it goes with the definition.
TDefOleada::~TDefOleada() { Liberar(grupo); }

// The qualified call names this class's End, since virtual dispatch in a destructor does not reach
// a subclass. End returns at once when the objective is not active.
CObjetivoOleadasFortaleza::~CObjetivoOleadasFortaleza() { CObjetivoOleadasFortaleza::End(); }

int CObjetivoOleadasFortaleza::Init(CCerebroIA* nuevoCerebro, int32_t indiceFortaleza,
                                    int32_t nuevoRetardoMin, int32_t nuevoRetardoMax) {
    // A failure of the base is answered before anything of this class is touched.
    const int resultado = CObjetivo::Init(nuevoCerebro);
    if (resultado != 0) {
        return resultado;
    }
    // Empties what an earlier use may have left, so that the lists and waves start from nothing.
    // It also drops the composition, which is why the new one is made after it.
    VaciarEstado();
    fortaleza = indiceFortaleza;
    composicion = std::make_unique<CComposicionOleadaFortaleza>();
    (void)composicion->Init(nuevoCerebro);
    robarTropasEducadamente = false;
    mantenerDefensivo = false;
    secuencial = true;
    retardoMin = nuevoRetardoMin;
    retardoMax = nuevoRetardoMax;
    numOleadasLanzadas = 0;
    maxNumOleadas = 0;
    // Comes last because it reads the delays set above. The definition list is still empty here,
    // so the first countdown is drawn between retardoMin and retardoMax.
    ProgramarOleada();
    return 0;
}

void CObjetivoOleadasFortaleza::End() {
    if (!EstaActivo()) {
        return;
    }
    VaciarEstado();
    CObjetivo::End();
}

// Shared by Init, End and the load, which calls it before reading and again after an error. It
// leaves the plain numbers and flags alone; Init or the record sets those. Afterwards composicion
// is null, hence the tests before its uses elsewhere.
void CObjetivoOleadasFortaleza::VaciarEstado() {
    gruposEspera.Vaciar();
    reserva.clear();
    if (composicion) {
        composicion->End();
        composicion.reset();
    }
    objetivosAtracables.clear();
    LiberarListaTextos(&gruposFuente);
    LiberarListaTextos(&gruposPertenecer);
    defOleadas.clear();
    oleadas.clear();
}

// --- the waves ---

void CObjetivoOleadasFortaleza::ProgramarOleada() {
    // An empty list also counts as a finished sequence (0 launched, 0 defined), so it is excluded
    // here; it gets a countdown from the objective's own delays instead of the endless one.
    if (!defOleadas.empty() && SecuenciaAcabada()) {
        cuentaOleada = kSinMasOleadas;
        return;
    }
    // In sequence this is the very definition that IntentarOleada will launch. Out of sequence
    // IntentarOleada draws again, so the delay may come from one definition and the wave from
    // another.
    const TDefOleada* definicion = ElegirDefOleada();
    cuentaOleada = definicion ? SortearEntre(definicion->retardoMin, definicion->retardoMax)
                              : SortearEntre(retardoMin, retardoMax);
}

// With three definitions the sequence is over once three waves have gone. Out of sequence it does
// not end, and the definitions are drawn again and again.
bool CObjetivoOleadasFortaleza::SecuenciaAcabada() const {
    return secuencial && numOleadasLanzadas >= static_cast<int32_t>(defOleadas.size());
}

// Null without definitions. The pointer is borrowed from defOleadas and holds until that
// definition is removed, so callers use it at once and do not keep it.
const TDefOleada* CObjetivoOleadasFortaleza::ElegirDefOleada() const {
    const auto numero = static_cast<int32_t>(defOleadas.size());
    if (numero == 0) {
        return nullptr;
    }
    int32_t indice = 0;
    if (secuencial) {
        // With three definitions and one wave launched the index is 1. The remainder keeps it
        // inside the list when more waves have gone than there are definitions.
        indice = numOleadasLanzadas % numero;
    } else if (numero > 1) {
        // The upper limit keeps the index valid even if the draw equals the number of definitions.
        // A single definition needs no draw and stays at index 0.
        indice = std::min(numero - 1, AleatorioEntero(numero));
    }
    return defOleadas[static_cast<size_t>(indice)].get();
}

void CObjetivoOleadasFortaleza::Update() {
    CObjetivo::Update();
    gruposEspera.Actualizar();
    // Finished waves are cleared away before a new one is tried, so a wave launched in this step
    // gets its first Update in the next one.
    PasoOleadas();
    // The launch waits for a value below zero, so a countdown of 30 is tried on the 31st step: the
    // 30th brings it to 0, which still waits.
    cuentaOleada -= 1;
    // The sequence is tested as well as the countdown because the script can set a short countdown
    // with RetardoSiguiente after the last definition has gone.
    if (cuentaOleada >= 0 || SecuenciaAcabada()) {
        return;
    }
    IntentarOleada();
}

void CObjetivoOleadasFortaleza::PasoOleadas() {
    for (auto& oleada : oleadas) {
        oleada->Update();
        if (!oleada->HaTerminado()) {
            continue;
        }
        CLista<int32_t> tropas;
        // The troop list is copied out before the tactic is destroyed, as the tactic is what knows
        // which troops it had.
        oleada->GetTropas(&tropas);
        oleada.reset();
        // They hold where they stand and are not used for later waves.
        for (const auto* nodo = tropas.DarCabeza(); nodo; nodo = nodo->siguiente) {
            gruposEspera.Colocar(DarCerebro(), nodo->elemento, mantenerDefensivo);
        }
    }
    // Finished entries are only set to null inside the loop and removed here, because erasing
    // while walking the vector would invalidate the iteration.
    std::erase(oleadas, nullptr);
}

void CObjetivoOleadasFortaleza::IntentarOleada() {
    std::vector<int32_t> candidatas;
    ReunirCandidatas(&candidatas);
    const TDefOleada* definicion = ElegirDefOleada();
    if (!definicion) {
        return;
    }
    // A group name is what marks a scripted definition; those made by the "Oleada" keyword have
    // none and are composed from the candidates.
    if (definicion->grupo) {
        LanzarOleadaScriptada(*definicion);
    } else {
        LanzarOleadaCompuesta(*definicion, candidatas);
    }
}

// Starts from the reserve, then adds what the attractable objectives give up, then the living
// troops of the source groups. The membership filter runs last so that it covers all three
// sources, the reserve included.
void CObjetivoOleadasFortaleza::ReunirCandidatas(std::vector<int32_t>* candidatas) const {
    *candidatas = reserva;
    CCerebroIA* cerebro = DarCerebro();
    CMundo* mundo = DarMundo();
    if (!cerebro || !mundo) {
        return;
    }
    for (int32_t id : objetivosAtracables) {
        CObjetivo* objetivo = cerebro->BuscarObjetivo(id);
        // Ids are stored rather than pointers, so an objective that no longer exists is simply
        // passed over. The objective itself is skipped because its reserve is already in the list.
        if (!objetivo || objetivo == this) {
            continue;
        }
        // The flag chooses which question the other objective is asked: for its free troops when
        // polite, else for those it can spare.
        if (robarTropasEducadamente) {
            objetivo->CopiarTropasLibres(candidatas, false);
        } else {
            objetivo->DarTropasPrescindibles(candidatas, false);
        }
    }
    CDatosIAMision* datos = mundo->DarDatosIA();
    for (const auto* nombre = gruposFuente.DarCabeza(); datos && nombre;
         nombre = nombre->siguiente) {
        const TGrupoTropas* grupo = datos->DarRegistroGrupos().BuscarGrupo(nombre->elemento);
        for (const auto* t = grupo ? grupo->tropas.DarCabeza() : nullptr; t; t = t->siguiente) {
            const CTropa* tropa = BuscarTropaViva(mundo, t->elemento);
            // A group may hold troops of other civilizations, and ones this objective already has,
            // in a wave or holding position; neither may be picked. The last test keeps a troop
            // that belongs to two source groups from entering twice.
            if (tropa && tropa->DarCivilizacion() == cerebro->DarCivilizacion() &&
                !TieneTropa(t->elemento) && !Contiene(*candidatas, t->elemento)) {
                candidatas->push_back(t->elemento);
            }
        }
    }
    FiltrarPertenencia(candidatas);
}

void CObjetivoOleadasFortaleza::FiltrarPertenencia(std::vector<int32_t>* candidatas) const {
    // No required groups means no restriction, not that nothing qualifies.
    if (!gruposPertenecer.DarCabeza()) {
        return;
    }
    // Belonging to one of the groups is enough. For a handle without a living troop the inner loop
    // does not run, so the id is removed.
    std::erase_if(*candidatas, [this](int32_t id) {
        const CTropa* tropa = BuscarTropaViva(DarMundo(), id);
        for (const auto* g = gruposPertenecer.DarCabeza(); tropa && g; g = g->siguiente) {
            if (tropa->PerteneceAGrupo(g->elemento)) {
                return false;
            }
        }
        return true;
    });
}

void CObjetivoOleadasFortaleza::LanzarOleadaScriptada(const TDefOleada& definicion) {
    CDatosIAMision* datos = DarMundo() ? DarMundo()->DarDatosIA() : nullptr;
    // The group is looked up by name at launch, so the wave takes the members it has now and not
    // those it had when the script defined it.
    const TGrupoTropas* grupo =
        datos ? datos->DarRegistroGrupos().BuscarGrupo(definicion.grupo) : nullptr;
    std::vector<TTropaOleada> tropas;
    for (const auto* t = grupo ? grupo->tropas.DarCabeza() : nullptr; t; t = t->siguiente) {
        // The whole living group goes, without regard to the candidates, the membership groups or
        // the definition's amounts.
        if (BuscarTropaViva(DarMundo(), t->elemento)) {
            tropas.push_back({t->elemento, nullptr});
        }
    }
    if (!tropas.empty()) {
        LanzarOleadaFortaleza(tropas, definicion);
    }
    // A missing or empty group counts as launched: the sequence goes on.
    numOleadasLanzadas += 1;
    // Must follow the increment: the next definition and the end of the sequence are both worked
    // out from the launch count.
    ProgramarOleada();
}

void CObjetivoOleadasFortaleza::LanzarOleadaCompuesta(const TDefOleada& definicion,
                                                      const std::vector<int32_t>& candidatas) {
    // The amount is drawn anew at each attempt, so a retry after a failed composition may ask for
    // a different number.
    const int32_t n = SortearEntre(definicion.cantidadMin, definicion.cantidadMax);
    const bool compuesta =
        composicion && composicion->ComponerOleadaFortaleza(definicion.clase, candidatas, n,
                                                            definicion.punto,
                                                            definicion.admitirEspeciales);
    if (compuesta) {
        const std::vector<TTropaSeleccionada>& seleccion = composicion->DarSeleccion();
        std::vector<TTiposConstruccion> tipos;
        // Entries of tropas point into tipos, so tipos must not reallocate while it grows. One
        // entry is added per selected troop, with or without roles, which makes the selection's
        // size exactly enough; without this the earlier pointers would dangle.
        tipos.reserve(seleccion.size());
        std::vector<TTropaOleada> tropas;
        for (const TTropaSeleccionada& elegida : seleccion) {
            tipos.push_back({elegida.rolA, elegida.rolB});
            const bool conRoles = elegida.rolA || elegida.rolB;
            // A troop with neither role gets a null pointer rather than an empty pair.
            tropas.push_back({elegida.tropa->DarHandle(), conRoles ? &tipos.back() : nullptr});
        }
        // Has to happen inside this block, while tipos is alive, since the pointers passed on
        // refer to it.
        LanzarOleadaFortaleza(tropas, definicion);
    }
    // Emptied after the launch because seleccion refers to the composition's own list. It is done
    // after a failed attempt too, so nothing of it is carried into the next one.
    if (composicion) {
        composicion->VaciarSeleccion();
    }
    if (compuesta) {
        numOleadasLanzadas += 1;
        ProgramarOleada();
    } else {
        // The launch count stays as it was, so in sequence the same definition is tried again, on
        // the 16th step from here.
        cuentaOleada = kReintentoOleada;
    }
}

void CObjetivoOleadasFortaleza::LanzarOleadaFortaleza(const std::vector<TTropaOleada>& tropas,
                                                      const TDefOleada& definicion) {
    auto tactica = std::make_unique<CTacticaAtaqueFrontalFort>();
    // A fortress that cannot be aimed at still gets its wave: the tactic ends it by itself.
    (void)tactica->InitEnPunto(DarCerebro(), fortaleza, definicion.punto);
    // Each troop is first taken out of the reserve or away from its former owner, then given to
    // the tactic, and the tactic starts once it has them all.
    for (const TTropaOleada& tropa : tropas) {
        TomarTropaFortaleza(tropa.idTropa);
        // The tactic copies the units it is given.
        tactica->AddTropa(tropa.idTropa, const_cast<TTiposConstruccion*>(tropa.tipos));
    }
    tactica->Start();
    // The wave enters the list after its troops were taken, so TropaAnyadida, which searches this
    // list, does not meet the new tactic while they arrive.
    oleadas.push_back(std::move(tactica));
}

void CObjetivoOleadasFortaleza::TomarTropaFortaleza(int32_t idTropa) {
    // A reserve troop already belongs to the objective; it only has to leave the reserve and its
    // holding group so that neither keeps it while the wave uses it.
    if (Contiene(reserva, idTropa)) {
        QuitarPrimera(&reserva, idTropa);
        gruposEspera.QuitarTropa(idTropa);
        return;
    }
    // Any other troop changes owner: the troop manager assigns it to this objective, and it is
    // then added with a role that marks it.
    if (CGestorTropasIA* gestor = DarCerebro() ? DarCerebro()->DarGestorTropas() : nullptr) {
        gestor->AsignarTropa(idTropa, this, true);
    }
    // The mark tells TropaAnyadida that the troop is taken for a wave.
    TRolTropa tomada;
    // TropaAnyadida tests this first value. Left at 0, the troop would land in the reserve and a
    // holding group while also being part of the wave.
    tomada.valores[0] = 1;
    tomada.numValores = 2;
    (void)AnyadirTropa(idTropa, &tomada);
}

// --- troops ---

bool CObjetivoOleadasFortaleza::TropaAnyadida(int32_t idTropa, const TRolTropa* rol) {
    // The troop was taken for a wave by TomarTropaFortaleza, which hands it to the tactic itself,
    // so it is accepted without being put anywhere.
    if (rol && rol->valores[0] != 0) {
        return true;
    }
    for (const auto& oleada : oleadas) {
        // The type is what makes the cast below valid: waves launched here are frontal fortress
        // attacks, but a loaded one is created from the type in its record.
        if (oleada->GetTipo() != TACTICA_ATAQUE_FRONTAL_FORT) {
            continue;
        }
        auto* asalto = static_cast<CTacticaAtaqueFrontalFort*>(oleada.get());
        // A wave that is waiting for this troop gets it directly, without unit types, and the
        // troop does not pass through the reserve.
        if (asalto->EsTropaPendiente(idTropa)) {
            asalto->AddTropa(idTropa, nullptr);
            return true;
        }
    }
    reserva.push_back(idTropa);
    gruposEspera.Colocar(DarCerebro(), idTropa, mantenerDefensivo);
    return true;
}

// Where the troop stands is not recorded in one place, so it is taken out of the reserve, the
// holding groups and every wave.
void CObjetivoOleadasFortaleza::TropaQuitada(int32_t idTropa) {
    QuitarPrimera(&reserva, idTropa);
    gruposEspera.QuitarTropa(idTropa);
    for (const auto& oleada : oleadas) {
        oleada->QuitarTropa(idTropa);
    }
}

void CObjetivoOleadasFortaleza::ListarTropasLibres(std::vector<TTropaLibreListada>* lista) {
    lista->clear();
    for (int32_t id : reserva) {
        // The reserve may still hold handles of troops that have died; they are left out of the
        // listing but not removed here. Troops in waves or holding groups are not offered.
        if (CTropa* tropa = BuscarTropaViva(DarMundo(), id)) {
            lista->push_back({tropa, 0.0f});
        }
    }
}

// --- script parameters ---

int CObjetivoOleadasFortaleza::SetParam(const CValorScript* valores, int cuenta, char* mensaje,
                                        size_t tamMensaje) {
    // The keyword must be a text, as the handlers below read it without testing it again.
    if (!EsValorScript(valores, cuenta, 0, SCRIPT_STRING)) {
        return ErrorMensajeIA(mensaje, tamMensaje, kErrorParametros);
    }
    const char* clave = valores[0].DarTexto();
    // Each handler answers -1 when the keyword is not its own. The first answer from 0 up, success
    // or error, ends the search; when all three decline, the base gets the call.
    for (auto grupo : {&CObjetivoOleadasFortaleza::SetParamOleadas,
                        &CObjetivoOleadasFortaleza::SetParamComposicion,
                        &CObjetivoOleadasFortaleza::SetParamListas}) {
        const int resultado = (this->*grupo)(clave, valores, cuenta, mensaje, tamMensaje);
        if (resultado >= 0) {
            return resultado;
        }
    }
    return CObjetivo::SetParam(valores, cuenta, mensaje, tamMensaje);
}

int CObjetivoOleadasFortaleza::SetParamOleadas(const char* clave, const CValorScript* valores,
                                               int cuenta, char* mensaje, size_t tamMensaje) {
    CMapaLogico* mapa = DarMundo() ? &DarMundo()->DarMapa() : nullptr;
    // Reads values i and i + 1 unchecked, so callers run numeros over both first. With a world,
    // the map adjusts the point before it is stored.
    const auto punto = [&](int i) {
        TVector2D p = CrearVector2D(valores[i].DarFloat(), valores[i + 1].DarFloat());
        if (mapa) {
            mapa->AjustarPunto(&p);
        }
        return p;
    };
    // Both ends are included: numeros(2, 5) tests values 2, 3, 4 and 5.
    const auto numeros = [&](int desde, int hasta) {
        for (int i = desde; i <= hasta; ++i) {
            if (!EsValorScript(valores, cuenta, i, SCRIPT_FLOAT)) {
                return false;
            }
        }
        return true;
    };
    // Takes the kind, the minimum and maximum amount, the minimum and maximum delay in seconds,
    // whether specials are admitted, and the two coordinates of the point. Everything is checked
    // before a definition is made, so a malformed call changes nothing.
    if (EsClaveIA(clave, "Oleada")) {
        if (!EsValorScript(valores, cuenta, 1, SCRIPT_STRING) || !numeros(2, 5) ||
            !EsValorScript(valores, cuenta, 6, SCRIPT_BOOL) || !numeros(7, 8)) {
            return ErrorMensajeIA(mensaje, tamMensaje, kErrorParametros);
        }
        auto definicion = std::make_unique<TDefOleada>();
        definicion->clase = ClaseOleadaFortaleza(valores[1].DarTexto());
        definicion->cantidadMin = TruncarFloatScript(valores[2].DarFloat());
        definicion->cantidadMax = TruncarFloatScript(valores[3].DarFloat());
        definicion->retardoMin = Pasos(valores[4]);
        definicion->retardoMax = Pasos(valores[5]);
        definicion->admitirEspeciales = valores[6].DarBool();
        definicion->punto = punto(7);
        return AnyadirDefinicion(std::move(definicion));
    }
    // Takes the group's name, the minimum and maximum delay in seconds and the two coordinates of
    // the point.
    if (EsClaveIA(clave, "OleadaScriptada")) {
        if (!EsValorScript(valores, cuenta, 1, SCRIPT_STRING) || !numeros(2, 5)) {
            return ErrorMensajeIA(mensaje, tamMensaje, kErrorParametros);
        }
        CDatosIAMision* datos = DarMundo() ? DarMundo()->DarDatosIA() : nullptr;
        // The group must exist when the script calls, so a misspelt name is reported here; at
        // launch a missing group just uses up its turn.
        if (!datos || !datos->DarRegistroGrupos().BuscarGrupo(valores[1].DarTexto())) {
            return ErrorMensajeIA(mensaje, tamMensaje, "El grupo no existe");
        }
        auto definicion = std::make_unique<TDefOleada>();
        // The kind, the amounts and the specials flag are filled in for the record; launching a
        // scripted wave does not read them.
        definicion->clase = OLEADA_SIN_CLASE;
        definicion->cantidadMin = 1;
        definicion->cantidadMax = 1;
        definicion->retardoMin = Pasos(valores[2]);
        definicion->retardoMax = Pasos(valores[3]);
        definicion->punto = punto(4);
        definicion->grupo = DuplicarTexto(valores[1].DarTexto());
        definicion->admitirEspeciales = true;
        return AnyadirDefinicion(std::move(definicion));
    }
    // The count restarts with the list, so the next definition added becomes index 0 again. Waves
    // already out go on, and the countdown is redrawn when a definition is added.
    if (EsClaveIA(clave, "ResetOleadas")) {
        defOleadas.clear();
        numOleadasLanzadas = 0;
        return 0;
    }
    // These keywords take a single value, so they are sorted by its type first and one check
    // serves them all.
    const bool booleano = EsClaveIA(clave, "Secuencial") || EsClaveIA(clave, "MantenerDefensivo") ||
                          EsClaveIA(clave, "RobarTropasEducadamente");
    const bool numerico = EsClaveIA(clave, "RetardoSiguiente") || EsClaveIA(clave, "MaxNumOleadas");
    if (!booleano && !numerico) {
        return -1;
    }
    if (!EsValorScript(valores, cuenta, 1, booleano ? SCRIPT_BOOL : SCRIPT_FLOAT)) {
        return ErrorMensajeIA(mensaje, tamMensaje, kErrorParametros);
    }
    if (EsClaveIA(clave, "Secuencial")) {
        secuencial = valores[1].DarBool();
    } else if (EsClaveIA(clave, "MantenerDefensivo")) {
        mantenerDefensivo = valores[1].DarBool();
        // The holding groups that already exist are told now; the stored flag covers troops placed
        // later.
        gruposEspera.PonerDefensivo(mantenerDefensivo);
    } else if (EsClaveIA(clave, "RobarTropasEducadamente")) {
        robarTropasEducadamente = valores[1].DarBool();
    } else if (EsClaveIA(clave, "RetardoSiguiente")) {
        // Replaces just the current countdown: 2 seconds give 30 steps. The next ProgramarOleada,
        // after a launch or a new definition, draws over it.
        cuentaOleada = Pasos(valores[1]);
    } else {
        maxNumOleadas = TruncarFloatScript(valores[1].DarFloat());
    }
    return 0;
}

// Every new definition redraws the countdown, so a script that sets RetardoSiguiente has to do it
// after its definitions. This also revives a finished sequence: with two launched and a third
// added, index 2 comes next and the endless countdown is replaced.
int CObjetivoOleadasFortaleza::AnyadirDefinicion(std::unique_ptr<TDefOleada> definicion) {
    defOleadas.push_back(std::move(definicion));
    ProgramarOleada();
    return 0;
}

int CObjetivoOleadasFortaleza::SetParamComposicion(const char* clave,
                                                   const CValorScript* valores, int cuenta,
                                                   char* mensaje, size_t tamMensaje) {
    const bool reiniciar = EsClaveIA(clave, "ResetComposicion");
    if (!reiniciar && !EsClaveIA(clave, "AddComposicion")) {
        return -1;
    }
    // A reset needs just the kind; adding also needs the name of a troop type group, a number and
    // a boolean.
    if (!EsValorScript(valores, cuenta, 1, SCRIPT_STRING) ||
        (!reiniciar && (!EsValorScript(valores, cuenta, 2, SCRIPT_STRING) ||
                        !EsValorScript(valores, cuenta, 3, SCRIPT_FLOAT) ||
                        !EsValorScript(valores, cuenta, 4, SCRIPT_BOOL)))) {
        return ErrorMensajeIA(mensaje, tamMensaje, kErrorParametros);
    }
    // A kind no name gives has no composition: nothing changes.
    const int32_t clase = ClaseOleadaFortaleza(valores[1].DarTexto());
    if (reiniciar) {
        if (composicion) {
            composicion->ReiniciarComposicion(clase);
        }
        return 0;
    }
    const CDefTipoTropa* tipos = DarCerebro() ? DarCerebro()->DarDefTipoTropa() : nullptr;
    // The group belongs to the troop type definitions and is only pointed to. Without a brain or
    // its definitions no group can be found, and the script gets the same error as for an unknown
    // name.
    CGrupoTipoTropa* grupo = tipos ? tipos->BuscarGrupo(valores[2].DarTexto()) : nullptr;
    if (!grupo) {
        return ErrorMensajeIA(mensaje, tamMensaje, "No existe semejante grupo");
    }
    if (composicion) {
        composicion->AnyadirRol(clase, {valores[3].DarFloat(), grupo, valores[4].DarBool()});
    }
    return 0;
}

int CObjetivoOleadasFortaleza::SetParamListas(const char* clave, const CValorScript* valores,
                                              int cuenta, char* mensaje, size_t tamMensaje) {
    if (EsClaveIA(clave, "ObjetivoAtracable")) {
        // Only the presence of the value is tested here; IdObjetivoAtracable judges its content
        // and writes its own message.
        return cuenta < 2 ? ErrorMensajeIA(mensaje, tamMensaje, kErrorParametros)
                          : AnyadirAtracable(valores[1], mensaje, tamMensaje);
    }
    CLista<char*>* grupos = EsClaveIA(clave, "GrupoFuente")           ? &gruposFuente
                            : EsClaveIA(clave, "GrupoDebePertenecer") ? &gruposPertenecer
                                                                      : nullptr;
    if (!grupos) {
        return -1;
    }
    if (!EsValorScript(valores, cuenta, 1, SCRIPT_STRING)) {
        return ErrorMensajeIA(mensaje, tamMensaje, kErrorParametros);
    }
    AnyadirCopia(grupos, valores[1].DarTexto());
    return 0;
}

int CObjetivoOleadasFortaleza::AnyadirAtracable(const CValorScript& valor, char* mensaje,
                                                size_t tamMensaje) {
    int32_t id = -1;
    // Whatever error comes back, the script sees 1, and the list is left as it was.
    if (IdObjetivoAtracable(valor, &id, mensaje, tamMensaje) != 0) {
        return 1;
    }
    // An objective named twice is kept once, so it is asked for troops a single time per attempt.
    if (!Contiene(objetivosAtracables, id)) {
        objetivosAtracables.push_back(id);
    }
    return 0;
}

// --- the record ---

int CObjetivoOleadasFortaleza::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    const bool leyendo = !archivo->Escribiendo();
    int resultado = AbrirRegistro(archivo, contexto, MARCO_ANTES);
    // Emptied once the base record has been read and before the first own field, so that loaded
    // lists are not appended to the old ones.
    if (resultado == 0 && leyendo) {
        VaciarEstado();
    }
    // One path both writes and reads, so the order of these calls is the format: retardoMax goes
    // before retardoMin and must stay there. After an error the remaining fields are skipped and
    // the first error is the answer.
    SerializarSiOk32(archivo, contexto, &resultado, &fortaleza);
    if (resultado == 0) resultado = SerializarComposicion(archivo, contexto);
    if (resultado == 0) resultado = gruposEspera.Serializar(archivo, contexto);
    if (resultado == 0) resultado = SerializarVectorEnteros(archivo, contexto, &reserva);
    if (resultado == 0) resultado = SerializarOleadas(archivo, contexto);
    // A list the objective never fills, kept in the record.
    std::vector<int32_t> reservada;
    if (resultado == 0) resultado = SerializarVectorEnteros(archivo, contexto, &reservada);
    if (resultado == 0) {
        resultado = SerializarVectorEnteros(archivo, contexto, &objetivosAtracables);
    }
    SerializarListaTextos(archivo, contexto, &resultado, &gruposFuente);
    SerializarListaTextos(archivo, contexto, &resultado, &gruposPertenecer);
    if (resultado == 0) resultado = archivo->SerializarBool(&robarTropasEducadamente);
    SerializarSiOk32(archivo, contexto, &resultado, &retardoMax);
    SerializarSiOk32(archivo, contexto, &resultado, &retardoMin);
    SerializarSiOk32(archivo, contexto, &resultado, &cuentaOleada);
    if (resultado == 0) resultado = archivo->SerializarBool(&secuencial);
    SerializarSiOk32(archivo, contexto, &resultado, &numOleadasLanzadas);
    if (resultado == 0) resultado = archivo->SerializarBool(&mantenerDefensivo);
    if (resultado == 0) resultado = SerializarDefiniciones(archivo, contexto);
    SerializarSiOk32(archivo, contexto, &resultado, &maxNumOleadas);
    if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
    // A load that breaks off midway leaves no half-read waves, lists or definitions behind.
    if (resultado != 0 && leyendo) {
        VaciarEstado();
    }
    return resultado;
}

int CObjetivoOleadasFortaleza::SerializarComposicion(CArchivo* archivo,
                                                     CContextoSerializacion* contexto) {
    // A presence flag comes first. When reading an absent one, composicion stays null, as
    // VaciarEstado left it.
    bool presente = composicion != nullptr;
    int resultado = archivo->SerializarBool(&presente);
    if (resultado != 0 || !presente) {
        return resultado;
    }
    if (!archivo->Escribiendo()) {
        composicion = std::make_unique<CComposicionOleadaFortaleza>();
    }
    return composicion->Serializar(archivo, contexto);
}

int CObjetivoOleadasFortaleza::SerializarOleadas(CArchivo* archivo,
                                                 CContextoSerializacion* contexto) {
    int resultado = 0;
    auto cuenta = static_cast<int32_t>(oleadas.size());
    SerializarSiOk32(archivo, contexto, &resultado, &cuenta);
    if (resultado == 0 && !archivo->Escribiendo()) {
        // The count is tested before the resize, so a damaged record cannot ask for an enormous
        // vector.
        if (!CuentaLegible(archivo, cuenta, kBytesMinimosOleada)) {
            return 1;
        }
        // The new entries are null; the loop below has each tactic created from the type in its
        // record.
        oleadas.resize(static_cast<size_t>(cuenta));
    }
    for (auto& oleada : oleadas) {
        if (resultado == 0) resultado = SerializarTacticaPorTipo(archivo, contexto, &oleada);
    }
    // An entry saved without its tactic holds no wave.
    std::erase(oleadas, nullptr);
    return resultado;
}

int CObjetivoOleadasFortaleza::SerializarDefiniciones(CArchivo* archivo,
                                                      CContextoSerializacion* contexto) {
    int resultado = 0;
    auto cuenta = static_cast<int32_t>(defOleadas.size());
    SerializarSiOk32(archivo, contexto, &resultado, &cuenta);
    if (resultado == 0 && !archivo->Escribiendo()) {
        if (!CuentaLegible(archivo, cuenta, kBytesMinimosDefinicion)) {
            return 1;
        }
        // The entries are created first with their defaults so that the loop below can serve both
        // directions.
        for (int32_t i = 0; i < cuenta; ++i) {
            defOleadas.push_back(std::make_unique<TDefOleada>());
        }
    }
    for (const auto& definicion : defOleadas) {
        if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
        for (int32_t* campo :
             {&definicion->clase, &definicion->cantidadMin, &definicion->cantidadMax}) {
            SerializarSiOk32(archivo, contexto, &resultado, campo);
        }
        if (resultado == 0) resultado = SerializarPunto(archivo, &definicion->punto);
        if (resultado == 0) resultado = archivo->SerializarBool(&definicion->admitirEspeciales);
        SerializarSiOk32(archivo, contexto, &resultado, &definicion->retardoMin);
        SerializarSiOk32(archivo, contexto, &resultado, &definicion->retardoMax);
        // A text read back is owned by the definition, and its presence again decides whether the
        // wave is scripted or composed.
        SerializarTexto(archivo, contexto, &resultado, &definicion->grupo);
        if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
    }
    return resultado;
}

void CObjetivoOleadasFortaleza::DebugDraw(IRenderContext* contexto) {
    gruposEspera.DebugDraw(contexto);
    for (const auto& oleada : oleadas) {
        oleada->DebugDraw(contexto);
    }
}
