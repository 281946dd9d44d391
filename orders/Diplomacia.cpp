/*
 * Keeps the table of players, teams and alliances between civilizations, and applies the rules
 * that end a mission by teams or reveal a side left in minority. One shared CDiplomacia holds the
 * state: players store civilization indices, the square matrix says which indices are allied, and
 * the teams are a grouping derived from both. A change of alliance edits the matrix, rebuilds the
 * teams and then adjusts shared visibility. Civilizations get their indices first, then players
 * are added, then IniciarAlianzas builds the matrix; ActualizarDiplomacia runs the rules
 * afterwards. Saving writes players before whatever refers to them, because references are stored
 * as positions in the player list.
 */
#include "orders/Diplomacia.h"

#include <string>

#include "base/Archivo.h"
#include "base/TablaTextos.h"
#include "base/Texto.h"
#include "map/MapaLogico.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "orders/ConexionDirectPlay.h"
#include "orders/CopiaTexto.h"
#include "structures/Estructura.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/ContextoSerializacion.h"
#include "world/IConfiguracionJuego.h"
#include "world/IInterfazJuego.h"
#include "world/IModoJuego.h"
#include "world/MapaVisibilidad.h"
#include "world/Mundo.h"

namespace {

constexpr int kPasoVector = 32;
constexpr int32_t kChatAviso = 4;
// Used for the seconds shown on the timer; the countdown itself is kept in ticks.
constexpr int32_t kTicksPorSegundo = 15;
// Share of a rival team's whole force that a team's fighting force must not fall below.
constexpr float kFraccionInferioridad = 0.1f;

// The numbers go straight to TocarVoz, so they have to match the interface's voice numbering;
// renumbering them here changes which voice is heard.
enum : int32_t {
    VOZ_ALIADO_DESCONECTADO = 13,
    VOZ_ENEMIGO_DESCONECTADO = 14,
    VOZ_ALIADO_VENCIDO = 15,
    VOZ_ENEMIGO_VENCIDO = 16,
    VOZ_TROPAS_PERDIDAS = 18,
    VOZ_ENEMIGO_REVELADO = 19,
    VOZ_INFERIORIDAD = 20,
    VOZ_TROPAS_REVELADAS = 21,
};

CDiplomacia& D() { return DarDiplomacia(); }

// For lists that own what they point to, here the players and the teams. The items are freed while
// the nodes still exist, because the walk needs the nodes to reach them.
template <class T>
void BorrarLista(CLista<T*>* lista) {
    for (TNodoLista<T*>* nodo = lista->DarCabeza(); nodo; nodo = nodo->siguiente) {
        delete nodo->elemento;
    }
    lista->Vaciar();
}

// The position is how a save refers to a player, and JugadorEn turns it back into a pointer, so
// both depend on the list keeping its order between them. Gives -1 for a player not in the list.
int PosicionEnLista(const CLista<TJugador*>& lista, const TJugador* jugador) {
    int posicion = 0;
    for (const TNodoLista<TJugador*>* nodo = lista.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (nodo->elemento == jugador) {
            return posicion;
        }
        posicion++;
    }
    return -1;
}

// Null for a negative position or one past the end, which lets the loading code reject a bad
// reference without a separate range check.
TJugador* JugadorEn(const CLista<TJugador*>& lista, int32_t posicion) {
    const TNodoLista<TJugador*>* nodo = posicion >= 0 ? lista.DarCabeza() : nullptr;
    for (int32_t i = 0; nodo && i < posicion; i++) {
        nodo = nodo->siguiente;
    }
    return nodo ? nodo->elemento : nullptr;
}

// The civilization of an index in the world the indices belong to.
CCivilizacion* CivilizacionDeIndice(int32_t indice) {
    CMundo* mundo = D().mundo;
    if (!mundo || indice < 0) {
        return nullptr;
    }
    CVectorDinamico<CCivilizacion*>& civilizaciones = mundo->DarCivilizaciones();
    return indice < civilizaciones.DarNumElementos() ? civilizaciones[indice] : nullptr;
}

// Equal indices are allies even with no matrix. Any other pair needs a valid matrix that reaches
// both indices, and is otherwise not allied.
bool Aliados(int32_t a, int32_t b) {
    const CMatriz2D<uint8_t>& matriz = D().alianzas;
    if (a == b) {
        return true;
    }
    if (!matriz.EsValida() || a < 0 || b < 0 || a >= matriz.DarFilas() ||
        b >= matriz.DarColumnas()) {
        return false;
    }
    return matriz[a][b] != 0;
}

// Writes both halves, which keeps the matrix symmetric; other code reads just one of the two
// cells. There is no range check here, so callers test EnMatriz first.
void PonerAlianza(int32_t a, int32_t b, uint8_t valor) {
    D().alianzas[a][b] = valor;
    D().alianzas[b][a] = valor;
}

// Both indices inside the matrix.
bool EnMatriz(int32_t a, int32_t b) {
    const CMatriz2D<uint8_t>& matriz = D().alianzas;
    return matriz.EsValida() && a >= 0 && b >= 0 && a < matriz.DarFilas() && b < matriz.DarFilas();
}

// Every civilization of the player that still exists, in list order.
template <class F>
void ParaCadaCivilizacion(const TJugador* jugador, F hacer) {
    for (int i = 0; i < jugador->civilizaciones.DarNumElementos(); i++) {
        if (CCivilizacion* civilizacion = CivilizacionDeIndice(jugador->civilizaciones[i])) {
            hacer(civilizacion);
        }
    }
}

// Nothing is called for an empty team or for indices whose civilization is not found, so a
// caller's running value keeps its start: EquipoVencido stays true and FuerzaPropia stays 0.
template <class F>
void ParaCadaCivilizacionDeEquipo(const TEquipo* equipo, F hacer) {
    for (int i = 0; i < equipo->jugadores.DarNumElementos(); i++) {
        ParaCadaCivilizacion(equipo->jugadores[i], hacer);
    }
}

// Fills the gap with the last index, so the order is not kept: taking 3 out of {3, 5, 7} leaves
// {7, 5}. True if the index was there; one occurrence is removed per call.
bool QuitarIndice(CVectorDinamico<int32_t>* indices, int32_t indice) {
    for (int i = 0; i < indices->DarNumElementos(); i++) {
        if ((*indices)[i] == indice) {
            (*indices)[i] = (*indices)[indices->DarNumElementos() - 1];
            indices->QuitarEn(indices->DarNumElementos() - 1);
            return true;
        }
    }
    return false;
}

// The player leaves the player list and its team, and is freed.
void BorrarJugador(TJugador* jugador) {
    CDiplomacia& d = D();
    // Teams hold plain pointers to players, so the player has to leave them before it is freed. A
    // team emptied this way stays in the list, and ComprobarVictoriaEquipos later counts it as
    // beaten.
    for (TNodoLista<TEquipo*>* nodo = d.equipos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        CVectorDinamico<TJugador*>& lista = nodo->elemento->jugadores;
        for (int i = 0; i < lista.DarNumElementos(); i++) {
            if (lista[i] == jugador) {
                lista.QuitarEn(i);
                break;
            }
        }
    }
    d.jugadores.QuitarNodo(d.jugadores.Buscar(jugador));
    // Cleared before the delete so that the local player is not left pointing at freed memory.
    // Pointers held by callers are invalid after this call.
    if (d.jugadorLocal == jugador) {
        d.jugadorLocal = nullptr;
    }
    delete jugador;
}

// Makes a team of one player and hands it to the team list, which owns it from then on. On failure
// the half-made team is freed and null returned.
TEquipo* NuevoEquipo(TJugador* jugador) {
    auto* equipo = new TEquipo;
    if (equipo->jugadores.Init(kPasoVector, kPasoVector) != 0 ||
        equipo->jugadores.Insertar(jugador, -1) != 0 || !D().equipos.Anyadir(equipo)) {
        delete equipo;
        return nullptr;
    }
    return equipo;
}

// --- notices ---

IInterfazJuego* Interfaz() {
    // Null without a world or a game mode, and the notices, voices and timer then do nothing, so
    // the rules run the same with or without an interface.
    IModoJuego* modo = D().mundo ? D().mundo->DarModoJuego() : nullptr;
    return modo ? modo->DarInterfaz() : nullptr;
}

// The localized text of the key with each "%s" (or "%d") replaced by the next name.
std::u16string Formatear(const char* clave, const char16_t* primero, const char16_t* segundo) {
    const char16_t* plantilla = DarTablaTextos().DarTexto(clave);
    std::u16string texto;
    const char16_t* nombres[] = {primero, segundo};
    int siguiente = 0;
    for (const char16_t* c = plantilla ? plantilla : u""; *c; c++) {
        // Names are appended without being scanned, so a percent sign inside a player's name is
        // plain text. A null name makes its placeholder vanish, and a third placeholder is copied
        // as it stands because there are two names at most.
        if (c[0] == u'%' && (c[1] == u's' || c[1] == u'd') && siguiente < 2) {
            if (const char16_t* nombre = nombres[siguiente++]) {
                texto += nombre;
            }
            c++;
        } else {
            texto += *c;
        }
    }
    return texto;
}

void Avisar(const char* clave, const char16_t* primero = nullptr,
            const char16_t* segundo = nullptr) {
    if (IInterfazJuego* interfaz = Interfaz()) {
        interfaz->AnyadirMensajeChat(kChatAviso, u"", Formatear(clave, primero, segundo).c_str(),
                                     nullptr);
    }
}

void Voz(int32_t voz) {
    if (IInterfazJuego* interfaz = Interfaz()) {
        interfaz->TocarVoz(voz);
    }
}

void OcultarTimer() {
    if (IInterfazJuego* interfaz = Interfaz()) {
        interfaz->MostrarTimer(false, nullptr);
    }
}

void FinalizarMision(bool victoria) {
    IModoJuego* modo = D().mundo ? D().mundo->DarModoJuego() : nullptr;
    if (modo) {
        modo->FinalizarMision(victoria);
    }
}

// Stands for the whole team in the notices. An empty text if the team has no players or the first
// one's civilization no longer exists.
const char16_t* NombrePrimeraCivilizacion(const TEquipo* equipo) {
    const TJugador* jugador = equipo->jugadores.DarNumElementos() > 0 ? equipo->jugadores[0]
                                                                       : nullptr;
    const CCivilizacion* civilizacion =
        jugador ? CivilizacionDeIndice(jugador->DarPrimeraCivilizacion()) : nullptr;
    return civilizacion ? civilizacion->DarNombreAncho() : u"";
}

// False when there is no local player, so every team then counts as foreign for notices and for
// the end of the mission.
bool EquipoLocal(const TEquipo* equipo) {
    return D().jugadorLocal && equipo->ContieneJugador(D().jugadorLocal);
}

// Allies share one visibility map; a side leaving an alliance takes its own again.
void CompartirVisibilidadAlianza(CCivilizacion* a, CCivilizacion* b, bool rehacer) {
    if (a && b && a->DarMundo()) {
        a->DarMundo()->CompartirVisibilidad(a, b, rehacer);
    }
}
void SepararVisibilidadAlianza(CCivilizacion* a) {
    if (a && a->DarMundo()) {
        a->DarMundo()->SepararVisibilidad(a);
    }
}

// Each ally of a becomes an ally of b and each ally of b an ally of a, in one ascending pass;
// the teams follow. False, nothing changed, for one index or one outside the matrix.
bool UnirIndices(int32_t ia, int32_t ib) {
    if (ia == ib || !EnMatriz(ia, ib)) {
        return false;
    }
    // Joined before the pass so that each row already contains the other side. With 0 and 1
    // allied, joining 1 and 2 finds k = 0 in row 1 and sets 0-2 as well, leaving all three allied.
    PonerAlianza(ia, ib, 1);
    for (int32_t k = 0; k < D().alianzas.DarFilas(); k++) {
        if (D().alianzas[ia][k]) {
            PonerAlianza(k, ib, 1);
        }
        if (D().alianzas[ib][k]) {
            PonerAlianza(k, ia, 1);
        }
    }
    // The old TEquipo objects are deleted here, so a team pointer taken before the call must not
    // be used after it.
    ReconstruirEquipos();
    return true;
}

// --- the rules ---

bool EquipoVencido(const TEquipo* equipo) {
    // Starts true, so a team with no civilization left to ask counts as beaten; one undefeated
    // civilization is enough to keep it in play.
    bool vencido = true;
    ParaCadaCivilizacionDeEquipo(equipo, [&](CCivilizacion* civilizacion) {
        vencido = vencido && civilizacion->EstaDerrotada();
    });
    return vencido;
}

// Marks newly beaten teams as out and, when that leaves exactly one standing, ends the mission for
// the local team or announces the winner. If the last teams fall in the same pass, none is left
// and there is no winner.
void ComprobarVictoriaEquipos() {
    CDiplomacia& d = D();
    // Emptied and filled again on each pass: ReconstruirEquipos may have deleted the teams listed
    // by the previous one, so the old pointers are dropped without being read.
    while (d.equiposVivos.DarNumElementos() > 0) {
        d.equiposVivos.QuitarEn(d.equiposVivos.DarNumElementos() - 1);
    }
    bool cambio = false;
    for (TNodoLista<TEquipo*>* nodo = d.equipos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        TEquipo* equipo = nodo->elemento;
        // Being out is permanent for this check: a team already marked is not examined again, even
        // if one of its civilizations recovers.
        if (equipo->fuera) {
            continue;
        }
        if (equipo->jugadores.DarNumElementos() == 0 || EquipoVencido(equipo)) {
            equipo->fuera = true;
            cambio = true;
        } else {
            (void)d.equiposVivos.Insertar(equipo, -1);
        }
    }
    // Asks for a change in this same pass, so a victory is declared once and not on every tick
    // after it, and a game that starts with a single team is not won at once.
    if (!cambio || d.equiposVivos.DarNumElementos() != 1) {
        return;
    }
    TEquipo* ganador = d.equiposVivos[0];
    if (EquipoLocal(ganador)) {
        FinalizarMision(true);
    } else {
        Avisar("LTEXT_AVISO_TEAM_WIN", NombrePrimeraCivilizacion(ganador));
    }
    ganador->ganado = true;
}

// Soldiers of the team's fighting troops.
int32_t FuerzaPropia(const TEquipo* equipo) {
    int32_t fuerza = 0;
    ParaCadaCivilizacionDeEquipo(
        equipo, [&](CCivilizacion* civilizacion) { fuerza += civilizacion->UnidadesCombatientes(); });
    return fuerza;
}

// Counts all units, while FuerzaPropia counts those that fight. EnInferioridad sets a team's
// fighting force against the whole force of its rivals.
int32_t FuerzaTotal(const TEquipo* equipo) {
    int32_t fuerza = 0;
    ParaCadaCivilizacionDeEquipo(
        equipo, [&](CCivilizacion* civilizacion) { fuerza += civilizacion->UnidadesTotales(); });
    return fuerza;
}

// A team holding a village or a structure of the map is never in minority.
bool EquipoExento(const TEquipo* equipo) {
    bool exento = false;
    ParaCadaCivilizacionDeEquipo(equipo, [&](CCivilizacion* civilizacion) {
        if (civilizacion->DarPueblos().DarNumElementos() > 0) {
            exento = true;
        }
        // The world is not tested because this runs for civilizations that CivilizacionDeIndice
        // found, and it finds them through that same world.
        CVectorDinamico<CEstructura*>& estructuras = D().mundo->DarMapa().DarEstructuras();
        for (int i = 0; i < estructuras.DarNumElementos() && !exento; i++) {
            exento = estructuras[i] && estructuras[i]->DarCivilizacion() == civilizacion;
        }
    });
    return exento;
}

// Each rival team is compared on its own, not added to the others. Against a rival of 500 units
// the tenth is 50, so a fighting force of 49 is in minority and one of 51 is not. A tie does not
// count, as the comparison is strict.
bool EnInferioridad(const TEquipo* equipo) {
    if (EquipoExento(equipo)) {
        return false;
    }
    const int32_t propia = FuerzaPropia(equipo);
    for (TNodoLista<TEquipo*>* nodo = D().equipos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (nodo->elemento != equipo &&
            static_cast<float>(FuerzaTotal(nodo->elemento)) * kFraccionInferioridad >
                static_cast<float>(propia)) {
            return true;
        }
    }
    return false;
}

void RevelarEquipo(const TEquipo* equipo, bool revelado) {
    ParaCadaCivilizacionDeEquipo(
        equipo, [&](CCivilizacion* civilizacion) { civilizacion->PonerRevelada(revelado); });
}

// Acts on the change and not on the state: the flag remembers the last result, so the countdown
// and its warning start once on entering minority. A team that leaves and falls back gets the full
// countdown again.
void ComprobarInferioridad() {
    for (TNodoLista<TEquipo*>* nodo = D().equipos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        TEquipo* equipo = nodo->elemento;
        if (equipo->fuera) {
            continue;
        }
        const bool inferior = EnInferioridad(equipo);
        if (inferior && !equipo->inferioridad) {
            equipo->cuentaAtras = kTicksInferioridad;
            equipo->inferioridad = true;
            if (EquipoLocal(equipo)) {
                Avisar("LTEXT_AVISO_MINORITY_REPORT");
                Voz(VOZ_INFERIORIDAD);
            }
        } else if (!inferior && equipo->inferioridad) {
            // Withdraws the reveal whether or not the countdown had run out. cuentaAtras keeps its
            // value, which does no harm because it is read while the flag is set and reloaded when
            // the flag is next set.
            equipo->inferioridad = false;
            RevelarEquipo(equipo, false);
            if (EquipoLocal(equipo)) {
                OcultarTimer();
            }
        }
    }
}

void MostrarCuentaAtras(const TEquipo* equipo) {
    IInterfazJuego* interfaz = Interfaz();
    if (!interfaz) {
        return;
    }
    if (!equipo->inferioridad) {
        interfaz->MostrarTimer(false, nullptr);
        return;
    }
    // Whole seconds, rounded down: 44 ticks show 2. From 14 ticks down the result is 0 and the
    // second text is shown instead of a number.
    const int32_t segundos = equipo->cuentaAtras / kTicksPorSegundo;
    const std::string cifras = std::to_string(segundos);
    // The digits are plain ASCII, so widening them one by one gives correct 16-bit text.
    const std::u16string numero(cifras.begin(), cifras.end());
    const std::u16string texto = segundos > 0
                                     ? Formatear("LTEXT_GUI_TIEMPO_INFERIORIDAD", numero.c_str(),
                                                 nullptr)
                                     : Formatear("LTEXT_GUI_INFERIORIDAD_ACTIVA", nullptr, nullptr);
    interfaz->MostrarTimer(true, texto.c_str());
}

// Counts down the teams in minority, reveals those that reach zero and refreshes the local team's
// timer. It counts calls, so it has to run once per simulation tick for the shown seconds to be
// right.
void ActualizarInferioridad() {
    bool timerMostrado = false;
    for (TNodoLista<TEquipo*>* nodo = D().equipos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        TEquipo* equipo = nodo->elemento;
        if (equipo->fuera) {
            continue;
        }
        // The reveal fires in the one call that takes the count from 1 to 0. Afterwards the count
        // stays at 0 and the test before the decrement stops it, so voice and notice are not
        // repeated.
        if (equipo->inferioridad && equipo->cuentaAtras > 0 && --equipo->cuentaAtras == 0) {
            RevelarEquipo(equipo, true);
            const bool local = EquipoLocal(equipo);
            Voz(local ? VOZ_TROPAS_REVELADAS : VOZ_ENEMIGO_REVELADO);
            Avisar(local ? "LTEXT_AVISO_TROOPS_REVEALED" : "LTEXT_AVISO_ENEMY_REVEALED");
        }
        // The timer belongs to the first team in play that holds the local player. It is refreshed
        // on each call, which also hides it when that team is not in minority.
        if (!timerMostrado && EquipoLocal(equipo)) {
            timerMostrado = true;
            MostrarCuentaAtras(equipo);
        }
    }
}

// The first player of the team, in team order, still connected with a civilization not beaten.
TJugador* BuscarHeredero(const TEquipo* equipo, const TJugador* ausente) {
    for (int i = 0; i < equipo->jugadores.DarNumElementos(); i++) {
        TJugador* candidato = equipo->jugadores[i];
        // Stays false for a candidate whose civilizations no longer exist, so troops are not
        // handed to a player with nothing left to receive them.
        bool vivo = false;
        ParaCadaCivilizacion(candidato, [&](CCivilizacion* civilizacion) {
            vivo = vivo || !civilizacion->EstaDerrotada();
        });
        if (candidato != ausente && !candidato->desconectado && vivo) {
            return candidato;
        }
    }
    return nullptr;
}

// --- saving ---

void Paso(CArchivo* archivo, int* resultado) {
    // The result is carried through the whole chain: after the first failure this and the
    // following helpers do no more file work, so callers can list the fields in order and look at
    // the result once at the end.
    if (*resultado == 0) {
        *resultado = SaltarBloqueArchivo(archivo);
    }
}

void Entero(CArchivo* archivo, int* resultado, int32_t* valor) {
    if (*resultado == 0 && archivo->SerializarEntero32(valor) != 0) {
        *resultado = 1;
    }
}

void Byte(CArchivo* archivo, int* resultado, uint8_t* valor) {
    // The archive works on a char, so the value passes through a copy and is put back afterwards,
    // which is what delivers the byte when loading.
    char byte = static_cast<char>(*valor);
    if (*resultado == 0 && archivo->SerializarByte(&byte) != 0) {
        *resultado = 1;
    }
    *valor = static_cast<uint8_t>(byte);
}

void Bool(CArchivo* archivo, int* resultado, bool* valor) {
    if (*resultado == 0 && archivo->SerializarBool(valor) != 0) {
        *resultado = 1;
    }
}

void ByteBool(CArchivo* archivo, int* resultado, bool* valor) {
    uint8_t byte = *valor ? 1 : 0;
    Byte(archivo, resultado, &byte);
    *valor = byte != 0;
}

void TextoAncho(CArchivo* archivo, int* resultado, char16_t* texto) {
    if (*resultado == 0 && archivo->SerializarTextoAncho(texto, kLongitudNombreJugador) != 0) {
        *resultado = 1;
    }
    // Done even after a failure, so that a name read without its end is still a terminated text
    // that other code can walk.
    texto[kLongitudNombreJugador - 1] = u'\0';
}

// A count written from, or read into, *cuenta, then checked against the bytes left (each item at
// least bytesPorElemento bytes) and the limit (negative: none).
bool Cuenta(CArchivo* archivo, int* resultado, int32_t* cuenta, int64_t bytesPorElemento,
            int32_t limite) {
    Entero(archivo, resultado, cuenta);
    // Checked when reading and before any loop uses it, so a damaged count fails here instead of
    // driving a huge number of allocations.
    if (*resultado == 0 && !archivo->Escribiendo() &&
        (!CuentaLegible(archivo, *cuenta, bytesPorElemento) ||
         (limite >= 0 && *cuenta > limite))) {
        *resultado = 1;
    }
    return *resultado == 0;
}

// A list that owns its items: the count, then each item through serializar; an item read is
// made anew and deleted again when it fails or cannot be added.
template <class T, class FSerializar>
int SerializarListaPropia(CArchivo* archivo, CLista<T*>* lista, FSerializar serializar) {
    int resultado = 0;
    int32_t cuenta = lista->DarNumElementos();
    if (!Cuenta(archivo, &resultado, &cuenta, 1, -1)) {
        return 1;
    }
    if (archivo->Escribiendo()) {
        for (TNodoLista<T*>* nodo = lista->DarCabeza(); nodo && resultado == 0;
             nodo = nodo->siguiente) {
            resultado = serializar(nodo->elemento);
        }
        return resultado;
    }
    for (int32_t i = 0; i < cuenta && resultado == 0; i++) {
        auto* elemento = new T;
        resultado = serializar(elemento);
        // The list takes ownership once the item has been added. Until then a failure frees it
        // here, while items added earlier stay in the list and are freed with it.
        if (resultado != 0 || !lista->Anyadir(elemento)) {
            delete elemento;
            resultado = 1;
        }
    }
    return resultado;
}

int SerializarJugadores(CArchivo* archivo, CContextoSerializacion* contexto) {
    return SerializarListaPropia(archivo, &D().jugadores, [&](TJugador* jugador) {
        return jugador->Serializar(archivo, contexto);
    });
}

// Stores whether there is a local player and, if so, its position. The player list must already be
// loaded, and a position that finds nobody fails the load.
int SerializarJugadorLocal(CArchivo* archivo) {
    CDiplomacia& d = D();
    int resultado = 0;
    bool hay = d.jugadorLocal != nullptr;
    int32_t posicion = hay ? PosicionEnLista(d.jugadores, d.jugadorLocal) : -1;
    // A local player missing from the list could not be found again on loading, so the save fails
    // instead of writing -1.
    if (archivo->Escribiendo() && hay && posicion < 0) {
        return 1;
    }
    Bool(archivo, &resultado, &hay);
    if (hay) {
        Entero(archivo, &resultado, &posicion);
    }
    if (resultado == 0 && !archivo->Escribiendo()) {
        // Sets the pointer alone; the local marks on the civilizations and their visibility maps
        // are not touched here, as PonerJugadorLocal would do.
        d.jugadorLocal = hay ? JugadorEn(d.jugadores, posicion) : nullptr;
        resultado = hay && !d.jugadorLocal ? 1 : 0;
    }
    return resultado;
}

int SerializarEquipo(CArchivo* archivo, TEquipo* equipo) {
    const CLista<TJugador*>& jugadores = D().jugadores;
    int resultado = 0;
    Paso(archivo, &resultado);
    int32_t cuenta = equipo->jugadores.DarNumElementos();
    // A team cannot have more members than there are players, so the length of the player list is
    // the limit for the count.
    if (!Cuenta(archivo, &resultado, &cuenta, 1, jugadores.DarNumElementos())) {
        return 1;
    }
    for (int32_t i = 0; i < cuenta && resultado == 0; i++) {
        TJugador* jugador = archivo->Escribiendo() ? equipo->jugadores[i] : nullptr;
        // When reading there is no player yet, so this starts as -1 and absent, and the flag and
        // position that follow come from the file. An entry marked absent has no position after it
        // and adds nobody.
        int32_t posicion = jugador ? PosicionEnLista(jugadores, jugador) : -1;
        bool presente = posicion >= 0;
        if (jugador && !presente) {
            return 1;
        }
        Bool(archivo, &resultado, &presente);
        if (presente) {
            Entero(archivo, &resultado, &posicion);
        }
        if (resultado == 0 && !archivo->Escribiendo() && presente) {
            jugador = JugadorEn(jugadores, posicion);
            resultado = jugador && equipo->jugadores.Insertar(jugador, -1) == 0 ? 0 : 1;
        }
    }
    ByteBool(archivo, &resultado, &equipo->fuera);
    ByteBool(archivo, &resultado, &equipo->inferioridad);
    ByteBool(archivo, &resultado, &equipo->ganado);
    Entero(archivo, &resultado, &equipo->cuentaAtras);
    Paso(archivo, &resultado);
    return resultado;
}

int SerializarEquipos(CArchivo* archivo, CContextoSerializacion* contexto) {
    CDiplomacia& d = D();
    contexto->PonerContenedor(&d.jugadores);
    const int resultado = SerializarListaPropia(archivo, &d.equipos, [archivo](TEquipo* equipo) {
        // A team read anew needs its player vector first.
        if (!archivo->Escribiendo() && equipo->jugadores.Init(kPasoVector, kPasoVector) != 0) {
            return 1;
        }
        return SerializarEquipo(archivo, equipo);
    });
    // Reached on success and on failure alike, so the context is not left pointing at the player
    // list after the teams are done.
    contexto->PonerContenedor(nullptr);
    return resultado;
}

int SerializarMatriz(CArchivo* archivo) {
    CDiplomacia& d = D();
    int resultado = 0;
    Entero(archivo, &resultado, &d.numIndices);
    // A matrix not yet built is written as 0 by 0 with no cells, and loading restores that same
    // state.
    int32_t filas = d.alianzas.EsValida() ? d.alianzas.DarFilas() : 0;
    int32_t columnas = d.alianzas.EsValida() ? d.alianzas.DarColumnas() : 0;
    Entero(archivo, &resultado, &filas);
    Entero(archivo, &resultado, &columnas);
    if (resultado != 0) {
        return 1;
    }
    if (!archivo->Escribiendo()) {
        // The order of the tests matters: both sizes are tied to numIndices, itself within the
        // limit, before they are multiplied, so the product is formed from bounded values.
        const bool valida = d.numIndices >= 0 && d.numIndices <= kMaxIndicesDiplomacia &&
                            filas == columnas && (filas == 0 || filas == d.numIndices) &&
                            CuentaLegible(archivo, filas * columnas, 1);
        if (!valida) {
            return 1;
        }
        if (filas == 0) {
            d.alianzas.Liberar();
            return 0;
        }
        if (d.alianzas.Init(filas, columnas) != 0) {
            return 1;
        }
    }
    for (int32_t fila = 0; fila < filas && resultado == 0; fila++) {
        if (archivo->SerializarBytes(d.alianzas[fila], 1, columnas) != 0) {
            resultado = 1;
        }
    }
    return resultado;
}

}  // namespace

// --- records ---

int TEstadisticaJugador::Serializar(CArchivo* archivo, CContextoSerializacion*) {
    if (!archivo) {
        return 1;
    }
    int resultado = 0;
    Paso(archivo, &resultado);
    Paso(archivo, &resultado);
    TextoAncho(archivo, &resultado, nombre);
    Paso(archivo, &resultado);
    // The order of this list is the order in the file; moving a field breaks the reading of
    // existing saves.
    for (int32_t* campo : {&muertes, &bajas, &entrenadas, &pueblos, &tickFin, &experiencia, &color}) {
        Entero(archivo, &resultado, campo);
    }
    Byte(archivo, &resultado, &ganador);
    Byte(archivo, &resultado, &local);
    Paso(archivo, &resultado);
    return resultado;
}

int TJugador::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo) {
        return 1;
    }
    int resultado = 0;
    Paso(archivo, &resultado);
    Paso(archivo, &resultado);
    TextoAncho(archivo, &resultado, nombre);
    Paso(archivo, &resultado);
    int32_t cuenta = civilizaciones.DarNumElementos();
    if (!Cuenta(archivo, &resultado, &cuenta, 4, kMaxIndicesDiplomacia)) {
        return 1;
    }
    // Prepared when reading only; when writing, the vector already holds the indices that are
    // about to be saved.
    if (!archivo->Escribiendo() && civilizaciones.Init(kPasoVector, kPasoVector) != 0) {
        return 1;
    }
    for (int32_t i = 0; i < cuenta && resultado == 0; i++) {
        int32_t indice = archivo->Escribiendo() ? civilizaciones[i] : 0;
        Entero(archivo, &resultado, &indice);
        if (resultado == 0 && !archivo->Escribiendo()) {
            // Range is all that is tested here. An index inside it with no civilization in the
            // world is accepted, and CivilizacionDeIndice later skips it.
            resultado = indice >= 0 && indice < kMaxIndicesDiplomacia &&
                                civilizaciones.Insertar(indice, -1) == 0
                            ? 0
                            : 1;
        }
    }
    if (resultado == 0) {
        resultado = estadisticas.Serializar(archivo, contexto);
    }
    Entero(archivo, &resultado, &color);
    ByteBool(archivo, &resultado, &desconectado);
    Paso(archivo, &resultado);
    return resultado;
}

bool TEquipo::ContieneJugador(const TJugador* jugador) const {
    for (int i = 0; i < jugadores.DarNumElementos(); i++) {
        if (jugadores[i] == jugador) {
            return true;
        }
    }
    return false;
}

// Starts from nothing, freeing an earlier session first, so calling it twice leaks nothing. The
// functions that test inicializada stay inactive if the vector of living teams cannot be prepared.
void CDiplomacia::Iniciar() {
    Terminar();
    jugadores.Init();
    equipos.Init();
    solicitudes.Init();
    jugadorLocal = nullptr;
    numIndices = 0;
    victoriaPorEquipos = reglaInferioridad = false;
    inicializada = equiposVivos.Init(kPasoVector, kPasoVector) == 0;
}

// Frees players and teams, each from its own list, since teams merely point to players. The order
// sink in ordenes is kept for the next session; numIndices and the rule flags keep their values
// until Iniciar resets them.
void CDiplomacia::Terminar() {
    if (!inicializada) {
        return;
    }
    solicitudes.Vaciar();
    BorrarLista(&jugadores);
    BorrarLista(&equipos);
    equiposVivos.End();
    alianzas.Liberar();
    jugadorLocal = nullptr;
    mundo = nullptr;
    inicializada = false;
}

CDiplomacia& DarDiplomacia() {
    static CDiplomacia diplomacia;
    return diplomacia;
}

// --- queries ---

bool CivilizacionesAliadas(const CCivilizacion* a, const CCivilizacion* b) {
    if (!a || !b) {
        return false;
    }
    if (a == b) {
        return true;
    }
    // Before the matrix exists, and for an index it does not reach, sides of one player number
    // are allies, as the mission and the game setup number them.
    if (!EnMatriz(a->DarIndice(), b->DarIndice())) {
        return a->DarJugador() == b->DarJugador();
    }
    return Aliados(a->DarIndice(), b->DarIndice());
}

// Takes civilization indices, the same ones the matrix uses, which is how ReconstruirEquipos calls
// it. Two equal negative values would count as allied, so missing indices must be ruled out
// beforehand.
bool JugadoresAliados(int a, int b) { return Aliados(a, b); }

TJugador* DarJugadorLocal() { return D().jugadorLocal; }

bool EsCivilizacionLocal(const CCivilizacion* civilizacion) {
    const TJugador* local = D().jugadorLocal;
    if (!local || !civilizacion) {
        return false;
    }
    for (int i = 0; i < local->civilizaciones.DarNumElementos(); i++) {
        if (local->civilizaciones[i] == civilizacion->DarIndice()) {
            return true;
        }
    }
    return false;
}

CCivilizacion* DarCivilizacionLocal(int i) {
    const TJugador* local = D().jugadorLocal;
    if (!local || i < 0 || i >= local->civilizaciones.DarNumElementos()) {
        return nullptr;
    }
    return CivilizacionDeIndice(local->civilizaciones[i]);
}

int DarNumCivilizacionesLocales() {
    return D().jugadorLocal ? D().jugadorLocal->civilizaciones.DarNumElementos() : 0;
}

TJugador* DarJugadorDeCivilizacion(const CCivilizacion* civilizacion) {
    // Before Iniciar the lists have not been set up, so they must not be walked.
    if (!civilizacion || !D().inicializada) {
        return nullptr;
    }
    for (TNodoLista<TJugador*>* nodo = D().jugadores.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CVectorDinamico<int32_t>& indices = nodo->elemento->civilizaciones;
        for (int i = 0; i < indices.DarNumElementos(); i++) {
            if (indices[i] == civilizacion->DarIndice()) {
                return nodo->elemento;
            }
        }
    }
    return nullptr;
}

// Ignores case and gives the first match in list order. The surrender and handover orders name
// players this way, so with two equal names they act on the first.
TJugador* BuscarJugador(const char16_t* nombre) {
    if (!nombre || !D().inicializada) {
        return nullptr;
    }
    for (TNodoLista<TJugador*>* nodo = D().jugadores.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (CompararAnchoSinMayusculas(nodo->elemento->nombre, nombre) == 0) {
            return nodo->elemento;
        }
    }
    return nullptr;
}

TEquipo* DarEquipoDeJugador(const TJugador* jugador) {
    if (!D().inicializada) {
        return nullptr;
    }
    for (TNodoLista<TEquipo*>* nodo = D().equipos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (nodo->elemento->ContieneJugador(jugador)) {
            return nodo->elemento;
        }
    }
    return nullptr;
}

// A request has a direction: one from 1 to 2 is not found when asking from 2 to 1.
bool HaySolicitudAlianza(const CCivilizacion* de, const CCivilizacion* a) {
    if (!de || !a) {
        return false;
    }
    for (TNodoLista<TSolicitudAlianza>* nodo = D().solicitudes.DarCabeza(); nodo;
         nodo = nodo->siguiente) {
        if (nodo->elemento.de == de->DarIndice() && nodo->elemento.a == a->DarIndice()) {
            return true;
        }
    }
    return false;
}

bool HayAliadosLocales() {
    const TEquipo* equipo = D().jugadorLocal ? DarEquipoDeJugador(D().jugadorLocal) : nullptr;
    // Counts players, not civilizations, so a local player holding several civilizations alone in
    // a team has no allies.
    return equipo && equipo->jugadores.DarNumElementos() > 1;
}

namespace {

int LlenarIndices(const CCivilizacion* civilizacion, CVectorDinamico<int32_t>* indices,
                  bool aliados) {
    // The vector is prepared before the civilization is tested, so with a null civilization the
    // caller still gets a usable empty list.
    if (!indices || indices->Init(kPasoVector, kPasoVector) != 0 || !civilizacion) {
        return 0;
    }
    const int32_t propio = civilizacion->DarIndice();
    for (int32_t k = 0; k < D().numIndices; k++) {
        // The civilization itself is in neither list. Before the matrix exists no other index
        // counts as allied, so the allied list is empty and the other holds all the rest.
        if (k != propio && Aliados(propio, k) == aliados) {
            (void)indices->Insertar(k, -1);
        }
    }
    return indices->DarNumElementos();
}

}  // namespace

int DarAliados(const CCivilizacion* civilizacion, CVectorDinamico<int32_t>* indices) {
    return LlenarIndices(civilizacion, indices, true);
}

int DarNoAliados(const CCivilizacion* civilizacion, CVectorDinamico<int32_t>* indices) {
    return LlenarIndices(civilizacion, indices, false);
}

void RecorrerJugadores(CIteradorLista<TJugador*>* iterador) {
    if (iterador) {
        iterador->Init(&D().jugadores);
    }
}

bool EstaDiplomaciaIniciada() { return D().inicializada; }

// --- changes ---

void IniciarDiplomacia() { D().Iniciar(); }

void TerminarDiplomacia() { D().Terminar(); }

void AsignarIndiceCivilizacion(CCivilizacion* civilizacion) {
    CDiplomacia& d = D();
    if (!civilizacion) {
        return;
    }
    // The index is the civilization's place in its world's array, which the world fills in
    // creation order; counting from the world keeps it so however many worlds are alive.
    CMundo* mundo = civilizacion->DarMundo();
    // Has to run before the world adds the civilization to its array: with 2 already there the new
    // one gets index 2, the place it will occupy. Run afterwards, the index would be one too high.
    const int32_t indice = mundo ? mundo->DarCivilizaciones().DarNumElementos() : d.numIndices;
    if (mundo) {
        d.mundo = mundo;
    }
    civilizacion->PonerIndice(indice);
    civilizacion->PonerJugador(indice);
    // Only grows, so indices already given stay within the range that IniciarAlianzas and
    // LlenarIndices walk.
    d.numIndices = indice + 1 > d.numIndices ? indice + 1 : d.numIndices;
    // One made in play joins the matrix allied only with itself.
    if (d.alianzas.EsValida() && d.alianzas.DarFilas() < d.numIndices) {
        const int viejas = d.alianzas.DarFilas();
        // The old cells are read while the larger matrix is filled, so they go through a copy.
        // Growing from 3 to 4 keeps the 3 by 3 block, sets [3][3] to 1 and the other new cells to
        // 0. If the copy cannot be made the old matrix stays, and the new index lies outside it.
        CMatriz2D<uint8_t> copia;
        if (copia.Init(d.numIndices, d.numIndices) != 0) {
            return;
        }
        for (int i = 0; i < d.numIndices; i++) {
            for (int j = 0; j < d.numIndices; j++) {
                copia[i][j] = i < viejas && j < viejas ? d.alianzas[i][j] : (i == j ? 1 : 0);
            }
        }
        if (d.alianzas.Init(d.numIndices, d.numIndices) == 0) {
            for (int i = 0; i < d.numIndices; i++) {
                for (int j = 0; j < d.numIndices; j++) {
                    d.alianzas[i][j] = copia[i][j];
                }
            }
        }
    }
}

// Creates the player with its one civilization and, unless that is neutral, a team of its own. The
// index must have been assigned already, as it is what the player stores.
void AnyadirJugador(const char16_t* nombre, CCivilizacion* civilizacion, int32_t color) {
    CDiplomacia& d = D();
    if (!d.inicializada || !civilizacion) {
        return;
    }
    auto* jugador = new TJugador;
    CopiarTextoW(jugador->nombre, nombre, kLongitudNombreJugador);
    CopiarTextoW(jugador->estadisticas.nombre, nombre, kLongitudNombreJugador);
    jugador->color = color;
    if (jugador->civilizaciones.Init(kPasoVector, kPasoVector) != 0 ||
        jugador->civilizaciones.Insertar(civilizacion->DarIndice(), -1) != 0 ||
        !d.jugadores.Anyadir(jugador)) {
        delete jugador;
        return;
    }
    // Neutral sides are players without a team, so the victory and minority rules pass them by;
    // ReconstruirEquipos leaves them out in the same way.
    if (!civilizacion->EsNeutral()) {
        (void)NuevoEquipo(jugador);
    }
}

void AsociarCivilizacionAJugador(CCivilizacion* civilizacion, const char16_t* nombre) {
    TJugador* jugador = BuscarJugador(nombre);
    if (!jugador || !civilizacion) {
        return;
    }
    const int32_t indice = civilizacion->DarIndice();
    // Added to the new owner before it is taken from the old one, so if this fails the
    // civilization still has its former player.
    if (jugador->civilizaciones.Insertar(indice, -1) != 0) {
        return;
    }
    if (jugador == D().jugadorLocal) {
        civilizacion->PonerLocal(true);
        if (CMapaVisibilidad* mapa = civilizacion->DarMapaVisibilidad()) {
            mapa->PonerControlaTerreno(true);
        }
    }
    TNodoLista<TJugador*>* nodo = D().jugadores.DarCabeza();
    while (nodo) {
        TJugador* otro = nodo->elemento;
        // Advanced before the body, because BorrarJugador removes the node the player came from.
        nodo = nodo->siguiente;
        // The first test protects the new owner, who has just received this index and would
        // otherwise lose it again. A former owner left with no civilization is deleted; one with
        // others stays.
        if (otro != jugador && QuitarIndice(&otro->civilizaciones, indice) &&
            otro->civilizaciones.DarNumElementos() == 0) {
            BorrarJugador(otro);
        }
    }
}

void QuitarJugadorDeCivilizacion(CCivilizacion* civilizacion) {
    TJugador* jugador = DarJugadorDeCivilizacion(civilizacion);
    if (!jugador) {
        return;
    }
    if (jugador == D().jugadorLocal) {
        if (CMapaVisibilidad* mapa = civilizacion->DarMapaVisibilidad()) {
            mapa->PonerControlaTerreno(false);
        }
    }
    // The whole player goes, even if it held other civilizations; those are then without a player.
    BorrarJugador(jugador);
}

namespace {

void MarcarLocal(TJugador* jugador, bool local) {
    if (!jugador) {
        return;
    }
    ParaCadaCivilizacion(jugador, [&](CCivilizacion* civilizacion) {
        // Setting marks each civilization the player has; clearing touches those currently marked,
        // so the visibility maps of the rest are left alone.
        if (local || civilizacion->EsLocal()) {
            civilizacion->PonerLocal(local);
            if (CMapaVisibilidad* mapa = civilizacion->DarMapaVisibilidad()) {
                mapa->PonerControlaTerreno(local);
            }
        }
    });
}

}  // namespace

void PonerJugadorLocal(TJugador* jugador) {
    // The old player is cleared first, so choosing the same player again ends with its
    // civilizations marked. In the other order they would end up unmarked. Null leaves no local
    // player.
    MarcarLocal(D().jugadorLocal, false);
    D().jugadorLocal = jugador;
    MarcarLocal(jugador, true);
}

// Builds the matrix anew, dropping any alliances it held, and then allies the civilizations of
// each player with one another. It needs the indices and the players to be in place already.
int IniciarAlianzas() {
    CDiplomacia& d = D();
    const int32_t n = d.numIndices;
    if (d.alianzas.Init(n, n) != 0) {
        return 1;
    }
    for (int32_t i = 0; i < n; i++) {
        for (int32_t j = 0; j < n; j++) {
            d.alianzas[i][j] = i == j ? 1 : 0;
        }
    }
    for (TNodoLista<TJugador*>* nodo = d.jugadores.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CVectorDinamico<int32_t>& indices = nodo->elemento->civilizaciones;
        // Each further civilization is joined to the first one: a player with {2, 5} gets 5-2
        // allied and one shared visibility map.
        for (int i = 1; i < indices.DarNumElementos(); i++) {
            if (UnirIndices(indices[i], indices[0])) {
                CompartirVisibilidadAlianza(CivilizacionDeIndice(indices[i]),
                                            CivilizacionDeIndice(indices[0]), true);
            }
        }
    }
    return 0;
}

void PonerColoresUnidades() {
    for (TNodoLista<TJugador*>* nodo = D().jugadores.DarCabeza(); nodo; nodo = nodo->siguiente) {
        ParaCadaCivilizacion(nodo->elemento, [](CCivilizacion* civilizacion) {
            for (TNodoLista<CTropa*>* tropa = civilizacion->DarTropas().DarCabeza(); tropa;
                 tropa = tropa->siguiente) {
                for (TNodoLista<CUnidad*>* unidad = tropa->elemento->DarUnidades().DarCabeza();
                     unidad; unidad = unidad->siguiente) {
                    // Machines and units without a body have nothing to colour here and are
                    // skipped.
                    if (!unidad->elemento->EsMaquina() && unidad->elemento->DarCuerpo()) {
                        unidad->elemento->DarCuerpo()->PonerColor(civilizacion->DarIndiceColor());
                    }
                }
            }
        });
    }
}

// An alliance needs both sides to ask. When 1 asks 2 the request is stored and the answer is
// false; when 2 then asks 1, the stored one is found reversed, removed and turned into an
// alliance, and the answer is true.
bool SolicitarAlianza(CCivilizacion* pide, CCivilizacion* pedida) {
    if (!pide || !pedida) {
        return false;
    }
    CLista<TSolicitudAlianza>& solicitudes = D().solicitudes;
    for (TNodoLista<TSolicitudAlianza>* nodo = solicitudes.DarCabeza(); nodo;
         nodo = nodo->siguiente) {
        if (nodo->elemento.de == pedida->DarIndice() && nodo->elemento.a == pide->DarIndice()) {
            solicitudes.QuitarNodo(nodo);
            CrearAlianza(pide, pedida, true);
            return true;
        }
    }
    (void)solicitudes.Anyadir(TSolicitudAlianza{pide->DarIndice(), pedida->DarIndice()});
    return false;
}

void CrearAlianza(CCivilizacion* a, CCivilizacion* b, bool refrescar) {
    // Visibility is shared only if the matrix took the change, so nothing happens before
    // IniciarAlianzas or for a civilization with itself.
    if (a && b && UnirIndices(a->DarIndice(), b->DarIndice())) {
        CompartirVisibilidadAlianza(a, b, refrescar);
    }
}

// The first civilization leaves the whole alliance and not just the second: with 0, 1 and 2
// allied, breaking 0 with 1 also clears 0-2, while 1-2 stays. The avisar flag decides whether the
// visibility of a is separated; no notice is shown from here.
void RomperAlianza(CCivilizacion* a, CCivilizacion* b, bool avisar) {
    if (!a || !b || a == b) {
        return;
    }
    const int32_t ia = a->DarIndice();
    const int32_t ib = b->DarIndice();
    if (ia == ib || !EnMatriz(ia, ib)) {
        return;
    }
    PonerAlianza(ia, ib, 0);
    for (int32_t k = 0; k < D().alianzas.DarFilas(); k++) {
        // The diagonal is left at 1, as every civilization is allied with itself.
        if (k != ia && D().alianzas[ia][k]) {
            PonerAlianza(ia, k, 0);
        }
    }
    ReconstruirEquipos();
    if (avisar) {
        SepararVisibilidadAlianza(a);
    }
    CLista<TSolicitudAlianza>& solicitudes = D().solicitudes;
    TNodoLista<TSolicitudAlianza>* nodo = solicitudes.DarCabeza();
    while (nodo) {
        TNodoLista<TSolicitudAlianza>* siguiente = nodo->siguiente;
        const TSolicitudAlianza& s = nodo->elemento;
        // Requests between the two in either direction are dropped, so an old one cannot later be
        // taken for the answer to a new request.
        if ((s.de == ia && s.a == ib) || (s.de == ib && s.a == ia)) {
            solicitudes.QuitarNodo(nodo);
        }
        nodo = siguiente;
    }
}

// Groups the players afresh from the matrix, in list order: each joins the first team whose first
// player is allied with it, or starts a new one. The teams are new objects, so being out, having
// won and any running countdown are not carried over.
void ReconstruirEquipos() {
    CDiplomacia& d = D();
    BorrarLista(&d.equipos);
    for (TNodoLista<TJugador*>* nodo = d.jugadores.DarCabeza(); nodo; nodo = nodo->siguiente) {
        TJugador* jugador = nodo->elemento;
        const int32_t primera = jugador->DarPrimeraCivilizacion();
        const CCivilizacion* civilizacion = CivilizacionDeIndice(primera);
        // Players with no civilization or with a neutral one belong to no team. An index whose
        // civilization is not found is still grouped.
        if (primera < 0 || (civilizacion && civilizacion->EsNeutral())) {
            continue;
        }
        TEquipo* equipo = nullptr;
        for (TNodoLista<TEquipo*>* e = d.equipos.DarCabeza(); e && !equipo; e = e->siguiente) {
            const TJugador* cabeza = e->elemento->jugadores.DarNumElementos() > 0
                                         ? e->elemento->jugadores[0]
                                         : nullptr;
            if (cabeza && JugadoresAliados(cabeza->DarPrimeraCivilizacion(), primera)) {
                equipo = e->elemento;
            }
        }
        if (equipo) {
            (void)equipo->jugadores.Insertar(jugador, -1);
        } else {
            (void)NuevoEquipo(jugador);
        }
    }
}

void ActivarVictoriaPorEquipos(bool activa) { D().victoriaPorEquipos = activa; }

void ActivarReglaInferioridad(bool activa) { D().reglaInferioridad = activa; }

void AplicarReglasDeMision(bool deCatalogo) {
    // Turns both rules on for missions outside the catalogue; for the others it leaves them as
    // they were and does not turn them off.
    if (!deCatalogo) {
        ActivarVictoriaPorEquipos(true);
        ActivarReglaInferioridad(true);
    }
}

void ActualizarDiplomacia() {
    CDiplomacia& d = D();
    if (!d.inicializada || !d.mundo) {
        return;
    }
    // Victory goes first so that a team beaten on this tick is already out when minority is
    // examined, and gets no countdown.
    if (d.victoriaPorEquipos) {
        ComprobarVictoriaEquipos();
    }
    if (d.reglaInferioridad) {
        // Flags are updated before counting, so a team entering minority loses its first tick in
        // this same call.
        ComprobarInferioridad();
        ActualizarInferioridad();
    }
}

void AvisarCivilizacionVencida(CCivilizacion* civilizacion) {
    TJugador* jugador = D().victoriaPorEquipos ? DarJugadorDeCivilizacion(civilizacion) : nullptr;
    if (!jugador) {
        return;
    }
    // Judged against the first local civilization; without one the defeated side counts as an
    // enemy.
    const bool aliada = CivilizacionesAliadas(civilizacion, DarCivilizacionLocal(0));
    if (jugador == D().jugadorLocal) {
        Voz(VOZ_TROPAS_PERDIDAS);
        Avisar("LTEXT_AVISO_TROOPS_LOST");
    } else {
        Voz(aliada ? VOZ_ALIADO_VENCIDO : VOZ_ENEMIGO_VENCIDO);
        Avisar(aliada ? "LTEXT_AVISO_ALLY_DEFEATED" : "LTEXT_AVISO_ENEMY_DEFEATED",
               civilizacion->DarNombreAncho());
    }
    if (TEquipo* equipo = DarEquipoDeJugador(jugador)) {
        // Looks at the other players of the team, so the result does not depend on whether this
        // civilization is already marked as defeated. A team of one has no others and is beaten at
        // once.
        bool restoVencido = true;
        for (int i = 0; i < equipo->jugadores.DarNumElementos(); i++) {
            if (equipo->jugadores[i] != jugador) {
                ParaCadaCivilizacion(equipo->jugadores[i], [&](CCivilizacion* otra) {
                    restoVencido = restoVencido && otra->EstaDerrotada();
                });
            }
        }
        if (restoVencido && aliada) {
            OcultarTimer();
            FinalizarMision(false);
        } else if (restoVencido) {
            Avisar("LTEXT_AVISO_TEAM_DEFEATED", NombrePrimeraCivilizacion(equipo));
        }
    }
    // Records when the player ended. RellenarEstadisticas fills in the current tick for those who
    // still have 0.
    jugador->estadisticas.tickFin = D().mundo ? D().mundo->DarTicks() : 0;
}

void JugadorDesconectado(TJugador* jugador) {
    if (!jugador) {
        return;
    }
    jugador->desconectado = true;
    TEquipo* equipo = DarEquipoDeJugador(jugador);
    if (!equipo) {
        return;
    }
    const bool local = EquipoLocal(equipo);
    Voz(local ? VOZ_ALIADO_DESCONECTADO : VOZ_ENEMIGO_DESCONECTADO);
    Avisar(local ? "LTEXT_AVISO_ALLY_DISCONNECTED" : "LTEXT_AVISO_ENEMY_DISCONNECTED",
           jugador->nombre);
    IOrdenesDiplomacia* ordenes = D().ordenes;
    // Every peer may show the notice, but the host alone issues the order, so the troops are not
    // handed over once per peer. A team already out or victorious needs no order.
    if (!EsHost() || equipo->fuera || equipo->ganado || !ordenes) {
        return;
    }
    if (const TJugador* heredero = BuscarHeredero(equipo, jugador)) {
        ordenes->DarOrdenCederTropas(jugador->nombre, heredero->nombre);
    } else {
        ordenes->DarOrdenAbandonoJugador(jugador->nombre);
    }
}

// The troops stay on the field holding their position, and marking each civilization defeated is
// what lets EquipoVencido count the player as beaten.
void AbandonarJugador(const char16_t* nombre) {
    const TJugador* jugador = BuscarJugador(nombre);
    if (!jugador) {
        return;
    }
    ParaCadaCivilizacion(jugador, [](CCivilizacion* civilizacion) {
        for (TNodoLista<CTropa*>* nodo = civilizacion->DarTropas().DarCabeza(); nodo;
             nodo = nodo->siguiente) {
            nodo->elemento->MantenerPosicion();
            nodo->elemento->PonerActitud(false);
        }
        civilizacion->PonerDerrotada(true);
    });
}

void CederTropasJugador(const char16_t* ausente, const char16_t* heredero) {
    const TJugador* sale = BuscarJugador(ausente);
    const TJugador* recibe = BuscarJugador(heredero);
    // Everything goes to the first civilization of the heir, even when the absent player had
    // several.
    CCivilizacion* receptora =
        recibe ? CivilizacionDeIndice(recibe->DarPrimeraCivilizacion()) : nullptr;
    if (!sale || !receptora) {
        return;
    }
    bool movido = false;
    ParaCadaCivilizacion(sale, [&](CCivilizacion* civilizacion) {
        if (civilizacion == receptora || civilizacion->DarTropas().DarNumElementos() == 0) {
            return;
        }
        civilizacion->PonerDerrotada(true);
        civilizacion->CederTropas(receptora);
        civilizacion->CederEstructuras(receptora);
        movido = true;
    });
    if (!movido) {
        return;
    }
    // Done once after all the handovers, since ownership of troops and structures has changed. The
    // world exists here because the receiving civilization was found through it.
    D().mundo->ReiniciarVisibilidad(false, false);
    D().mundo->ReiniciarVisibilidad(true, false);
    if (recibe == D().jugadorLocal) {
        Avisar("LTEXT_CHAT_YOU_GET_TROOPS", sale->nombre);
    } else {
        Avisar("LTEXT_CHAT_GET_TROOPS", recibe->nombre, sale->nombre);
    }
}

void RellenarEstadisticas(bool victoria) {
    CDiplomacia& d = D();
    TEquipo* propio = d.jugadorLocal ? DarEquipoDeJugador(d.jugadorLocal) : nullptr;
    if (!propio) {
        return;
    }
    // Set before the loop, because the winner mark of each player is read from its team's fuera
    // flag. Another team not marked out is recorded as a winner too; TerminarEquipos can mark them
    // beforehand.
    propio->fuera = !victoria;
    IConfiguracionJuego* configuracion = d.mundo ? d.mundo->DarConfiguracion() : nullptr;
    if (configuracion) {
        configuracion->VaciarEstadisticas();
    }
    for (TNodoLista<TEquipo*>* e = d.equipos.DarCabeza(); e; e = e->siguiente) {
        for (int i = 0; i < e->elemento->jugadores.DarNumElementos(); i++) {
            TJugador* jugador = e->elemento->jugadores[i];
            TEstadisticaJugador& estadistica = jugador->estadisticas;
            // The totals are summed over the player's civilizations, so they start from 0 to keep
            // a second call from counting everything twice.
            estadistica.muertes = estadistica.bajas = estadistica.entrenadas = 0;
            estadistica.pueblos = estadistica.experiencia = 0;
            ParaCadaCivilizacion(jugador, [&](CCivilizacion* civilizacion) {
                estadistica.muertes += civilizacion->DarUnidadesMatadas();
                estadistica.bajas += civilizacion->DarUnidadesPerdidas();
                estadistica.entrenadas += civilizacion->DarUnidadesEntrenadas();
                estadistica.pueblos += d.mundo->DarMapa().ContarPueblosConGuarnicion(civilizacion);
                estadistica.experiencia += civilizacion->DarExperienciaTotal();
            });
            if (estadistica.tickFin == 0 && d.mundo) {
                estadistica.tickFin = d.mundo->DarTicks();
            }
            estadistica.local = jugador == d.jugadorLocal ? 1 : 0;
            estadistica.color = jugador->color;
            estadistica.ganador = e->elemento->fuera ? 0 : 1;
            if (configuracion) {
                configuracion->AnyadirEstadistica(estadistica);
            }
        }
    }
}

TEquipo* TerminarEquipos(bool otros) {
    TEquipo* propio = D().jugadorLocal ? DarEquipoDeJugador(D().jugadorLocal) : nullptr;
    for (TNodoLista<TEquipo*>* nodo = D().equipos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        // With otros true every team but the local one is put out; with false, just the local one.
        // With no local player that means all of them or none.
        if ((nodo->elemento == propio) != otros) {
            nodo->elemento->fuera = true;
        }
    }
    return propio;
}

void AnyadirJugadorDeCivilizacion(CCivilizacion* civilizacion) {
    // Does nothing if the civilization already has a player, so it can be called again without
    // making a second one.
    if (civilizacion && !DarJugadorDeCivilizacion(civilizacion)) {
        AnyadirJugador(civilizacion->DarNombreAncho(), civilizacion,
                       civilizacion->DarIndiceColor());
    }
}

void TerminarDiplomaciaDeMundo(CMundo* mundo) {
    CDiplomacia& d = D();
    // Another world may have become the current one since, and its diplomacy must survive the end
    // of this one.
    if (!d.inicializada || (d.mundo && d.mundo != mundo)) {
        return;
    }
    CVectorDinamico<CCivilizacion*>& civilizaciones = mundo->DarCivilizaciones();
    for (int i = 0; i < civilizaciones.DarNumElementos(); i++) {
        // Needs the civilizations still alive, as it may touch their visibility maps. A player
        // with several is deleted at the first, and the rest then find no player.
        QuitarJugadorDeCivilizacion(civilizaciones[i]);
    }
    TerminarDiplomacia();
}

void ActualizarDiplomaciaDeMundo(CMundo* mundo) {
    // Of several living worlds, just the one the indices belong to advances the rules, so the
    // countdowns do not run faster.
    if (D().mundo == mundo) {
        ActualizarDiplomacia();
    }
}

void PonerOrdenesDiplomacia(IOrdenesDiplomacia* ordenes) { D().ordenes = ordenes; }

// Loading replaces the current state entirely. Pending alliance requests are not part of the save,
// so none remain after loading. A failure part way leaves what had been read so far, and the
// caller learns of it from the nonzero result.
int SerializarDiplomacia(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    CDiplomacia& d = D();
    if (!archivo->Escribiendo()) {
        // The indices read name the civilizations of the world being loaded, when it is known.
        CMundo* mundo = contexto->DarMundo() ? contexto->DarMundo() : d.mundo;
        // The world is taken before this call because Iniciar clears the stored one when a session
        // was open.
        d.Iniciar();
        d.mundo = mundo;
    }
    int resultado = 0;
    Paso(archivo, &resultado);
    ByteBool(archivo, &resultado, &d.reglaInferioridad);
    ByteBool(archivo, &resultado, &d.victoriaPorEquipos);
    // The players come first: the local player and the team members are stored as positions in
    // their list and cannot be resolved without it.
    if (resultado == 0) {
        resultado = SerializarJugadores(archivo, contexto);
    }
    if (resultado == 0) {
        resultado = SerializarJugadorLocal(archivo);
    }
    if (resultado == 0) {
        resultado = SerializarEquipos(archivo, contexto);
    }
    if (resultado == 0) {
        resultado = SerializarMatriz(archivo);
    }
    Paso(archivo, &resultado);
    return resultado;
}
