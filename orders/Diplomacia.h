#pragma once
// Who is allied with whom. Civilizations are grouped into players (normally one each; a mission
// can join more under one player) and players into teams (players whose first civilizations are
// allied). The alliance matrix answers every alliance question of the game; before it exists,
// and for an index it does not reach, a civilization is allied with itself alone.
//
// There is one diplomacy state per process: the world resets it for a mission and frees it when
// it unloads. Everything runs inside the world step or inside order execution, so every peer of a
// network game computes the same teams and alliances from the same orders.
#include <cstdint>

#include "base/Lista.h"
#include "base/Matriz2D.h"
#include "base/VectorDinamico.h"

class CArchivo;
class CContextoSerializacion;
class CCivilizacion;
class CMundo;

constexpr int kLongitudNombreJugador = 256;
// Indices a saved block may hold: the visibility masks keep one bit per civilization.
constexpr int32_t kMaxIndicesDiplomacia = 32;
// Ticks a team stays in minority before its troops are revealed.
constexpr int32_t kTicksInferioridad = 900;

// A player's end-of-game statistics, copied whole into the settings' statistics list.
struct TEstadisticaJugador {
    char16_t nombre[kLongitudNombreJugador] = {};
    int32_t muertes = 0;
    int32_t bajas = 0;
    int32_t entrenadas = 0;
    int32_t pueblos = 0;
    int32_t tickFin = 0;
    int32_t experiencia = 0;
    int32_t color = 0;
    uint8_t ganador = 0;
    uint8_t local = 0;

    // 0, or 1 at the first field that cannot be written or read.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);
};

struct TJugador {
    TJugador() = default;
    TJugador(const TJugador&) = delete;
    TJugador& operator=(const TJugador&) = delete;

    // 0, or 1 at the first field that cannot be written or read, or for a count that the bytes
    // left cannot hold.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);
    int32_t DarPrimeraCivilizacion() const {
        return civilizaciones.DarNumElementos() > 0 ? civilizaciones[0] : -1;
    }

    char16_t nombre[kLongitudNombreJugador] = {};
    // Civilization indices; the first represents the player (name, colour, team).
    CVectorDinamico<int32_t> civilizaciones;
    TEstadisticaJugador estadisticas;
    int32_t color = 0;
    bool desconectado = false;
};

struct TEquipo {
    TEquipo() = default;
    TEquipo(const TEquipo&) = delete;
    TEquipo& operator=(const TEquipo&) = delete;

    bool ContieneJugador(const TJugador* jugador) const;

    // In player-list order.
    CVectorDinamico<TJugador*> jugadores;
    bool fuera = false;
    bool inferioridad = false;
    bool ganado = false;
    int32_t cuentaAtras = 0;
};

struct TSolicitudAlianza {
    int32_t de = -1;
    int32_t a = -1;
};

// How a departed player's troops leave the game: the host issues one of these orders, which every
// peer then executes in turn order. The game managers install the issuer.
class IOrdenesDiplomacia {
public:
    virtual ~IOrdenesDiplomacia() = default;
    virtual void DarOrdenCederTropas(const char16_t* ausente, const char16_t* heredero) = 0;
    virtual void DarOrdenAbandonoJugador(const char16_t* ausente) = 0;
};

class CDiplomacia {
public:
    CDiplomacia() = default;
    ~CDiplomacia() { Terminar(); }
    CDiplomacia(const CDiplomacia&) = delete;
    CDiplomacia& operator=(const CDiplomacia&) = delete;

    void Iniciar();
    void Terminar();

    bool inicializada = false;
    bool victoriaPorEquipos = false;
    bool reglaInferioridad = false;
    CLista<TJugador*> jugadores;
    TJugador* jugadorLocal = nullptr;
    int32_t numIndices = 0;
    CLista<TEquipo*> equipos;
    CLista<TSolicitudAlianza> solicitudes;
    CMatriz2D<uint8_t> alianzas;
    CVectorDinamico<TEquipo*> equiposVivos;
    // The world whose civilizations the indices name: the last one that handed out an index.
    CMundo* mundo = nullptr;
    IOrdenesDiplomacia* ordenes = nullptr;
};

// The process's diplomacy state.
CDiplomacia& DarDiplomacia();

// --- queries ---
bool CivilizacionesAliadas(const CCivilizacion* a, const CCivilizacion* b);
bool JugadoresAliados(int a, int b);
TJugador* DarJugadorLocal();
bool EsCivilizacionLocal(const CCivilizacion* civilizacion);
// The local player's i-th civilization (0 represents it); null without a local player or past
// its list.
CCivilizacion* DarCivilizacionLocal(int i);
int DarNumCivilizacionesLocales();
TJugador* DarJugadorDeCivilizacion(const CCivilizacion* civilizacion);
TJugador* BuscarJugador(const char16_t* nombre);
TEquipo* DarEquipoDeJugador(const TJugador* jugador);
bool HaySolicitudAlianza(const CCivilizacion* de, const CCivilizacion* a);
bool HayAliadosLocales();
// Every other index allied (DarAliados) or not allied (DarNoAliados) with the civilization,
// ascending, into the vector (emptied first); returns the index count.
int DarAliados(const CCivilizacion* civilizacion, CVectorDinamico<int32_t>* indices);
int DarNoAliados(const CCivilizacion* civilizacion, CVectorDinamico<int32_t>* indices);
void RecorrerJugadores(CIteradorLista<TJugador*>* iterador);
bool EstaDiplomaciaIniciada();

// --- changes ---
void IniciarDiplomacia();
void TerminarDiplomacia();
void AsignarIndiceCivilizacion(CCivilizacion* civilizacion);
void AnyadirJugador(const char16_t* nombre, CCivilizacion* civilizacion, int32_t color);
void AsociarCivilizacionAJugador(CCivilizacion* civilizacion, const char16_t* nombre);
void QuitarJugadorDeCivilizacion(CCivilizacion* civilizacion);
void PonerJugadorLocal(TJugador* jugador);
// 0, or 1 when the matrix cannot be made.
[[nodiscard]] int IniciarAlianzas();
void PonerColoresUnidades();
bool SolicitarAlianza(CCivilizacion* pide, CCivilizacion* pedida);
void CrearAlianza(CCivilizacion* a, CCivilizacion* b, bool refrescar);
void RomperAlianza(CCivilizacion* a, CCivilizacion* b, bool avisar);
void ReconstruirEquipos();
void ActivarVictoriaPorEquipos(bool activa);
void ActivarReglaInferioridad(bool activa);
// Once a mission has loaded: a mission outside the catalogue plays with the team-victory and the
// minority rules on; a catalogue mission keeps what its script sets. The game mode calls it.
void AplicarReglasDeMision(bool deCatalogo);
void ActualizarDiplomacia();
void AvisarCivilizacionVencida(CCivilizacion* civilizacion);
void JugadorDesconectado(TJugador* jugador);
void AbandonarJugador(const char16_t* nombre);
void CederTropasJugador(const char16_t* ausente, const char16_t* heredero);
void RellenarEstadisticas(bool victoria);
// true: every team but the local player's is marked out; false: only the local player's team.
// Returns the local player's team.
TEquipo* TerminarEquipos(bool otros);
void PonerOrdenesDiplomacia(IOrdenesDiplomacia* ordenes);
// The world's hooks. A new civilization gets a player of its own, unless one holds it already.
void AnyadirJugadorDeCivilizacion(CCivilizacion* civilizacion);
// The world unloads: its civilizations' players go, then the state, when the indices are its.
void TerminarDiplomaciaDeMundo(CMundo* mundo);
// The world's step: the rules run for the world whose civilizations the indices name.
void ActualizarDiplomaciaDeMundo(CMundo* mundo);
// 0 on success, 1 on failure; a bad block never reads past its data.
[[nodiscard]] int SerializarDiplomacia(CArchivo* archivo, CContextoSerializacion* contexto);
