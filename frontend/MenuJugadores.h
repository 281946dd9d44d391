#pragma once
// What the skirmish and the network setup menus share: eight rows of seven controls, one row per
// player in the order the players were added; the players with their names, colours, teams and
// races; the rename box over a name button; "Reorganize"; the team counts; the list of maps with
// the chosen map's player limit, start positions, description and small map.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frontend/InfoMapa.h"
#include "frontend/JugadorMenu.h"
#include "frontend/MenuVentana.h"

class CEditBoxGUI;

class CMenuJugadores : public CMenuVentana {
public:
    // The controls of a row, in the order of its table; each is named with its row number.
    enum TColumna : int32_t {
        COL_MARCO_KICK,
        COL_KICK,
        COL_JUGADOR,
        COL_COLOR,
        COL_EQUIPO,
        COL_RAZA,
        COL_OK,
        NUM_COLUMNAS,
    };
    // The row controls' "*ID".
    static constexpr int32_t kIdKick = 0;
    static constexpr int32_t kIdJugador = 1;
    static constexpr int32_t kIdColor = 2;
    static constexpr int32_t kIdEquipo = 3;
    static constexpr int32_t kIdRaza = 4;
    static constexpr const char* kNombresColumnas[NUM_COLUMNAS] = {
        "MarcoKick", "Kick", "Jugador", "Color", "Equipo", "Raza", "Ok"};
    // The text of an emptied row's name.
    static constexpr const char16_t* kNombreVacio = u"Vacio";

    void End() override;

    int32_t DarNumJugadores() const { return int32_t(jugadores.size()); }
    TJugadorMenu* DarJugador(int32_t indice) const;
    // The player a row shows; null for an empty row.
    TJugadorMenu* DarJugadorFila(int32_t fila) const;
    CControlGUI* DarControlFila(int32_t fila, int32_t columna) const;
    int32_t DarFilasUsadas() const { return filasUsadas; }
    int32_t DarMaxJugadores() const { return maxJugadores; }
    const std::vector<TPosicionInicial>& DarPosiciones() const { return info.posiciones; }
    // The players in list order, for the shared rules.
    CJugadoresMenu Lista() const;

protected:
    // The row table filled by child name, every row hidden and unlinked, no player.
    void PrepararFilas();
    // A new player at the end of the list (null when out of memory).
    TJugadorMenu* NuevoJugador();
    // A computer player as the "AddCPU" button makes it: a unique "CPU%d" name, the first race,
    // the first free team and colour.
    TJugadorMenu* NuevoJugadorCPU();
    // Shows the player in the next free row; the kick controls only when asked. The row, or -1.
    int32_t MostrarEnFilaNueva(TJugadorMenu* jugador, bool conKick);
    // The row's controls show its player: name, colour, team, race text, and "Ok" when asked.
    void PintarFila(int32_t fila);
    // Whether a row's "Ok" shows for its player.
    virtual bool OkVisible(const TJugadorMenu& jugador) const;
    // Removes the player: the rows below move up, the last used row is emptied and hidden.
    void QuitarJugador(TJugadorMenu* jugador);
    int32_t FilaDeControl(const CControlGUI* control) const;
    int32_t FilaDeJugador(const TJugadorMenu* jugador) const;
    // Every team button shows its player's team and how many players share it.
    void ActualizarEquipos();
    // The rows regrouped by team; the player list keeps its order.
    void Reorganizar();
    // "Aceptar" enabled for 1 to the map's limit of players in at least two teams; "AddCPU"
    // disabled at eight players.
    virtual void ReevaluarBotones();

    // A row's colour, team and race buttons step the player (forward on a click).
    void PasoColor(int32_t fila, bool adelante);
    void PasoEquipoFila(int32_t fila, bool adelante);
    void PasoRazaFila(int32_t fila, bool adelante);

    // The rename box opens over the row's name button with its player's name.
    void AbrirCambioNombre(int32_t fila);
    // An event of the rename box: hidden on Enter, Escape or a lost focus. True (and the new
    // name) when the player's name is to change; false otherwise. *enter tells Enter apart.
    bool CerrarCambioNombre(const TEventoGUI& evento, std::u16string* nuevo, bool* enter);
    int32_t DarFilaCambioNombre() const { return filaCambioNombre; }
    CEditBoxGUI* DarCambioNombre() const { return cambioNombre; }

    // The map list filled and the map chosen: the saved file when it is a listed ".MSS", else
    // the first line; the settings' FASE takes it. The chosen file ("" for none).
    std::string ElegirMapa(const char* guardado);
    // The chosen map's information: description, small map; the player limit taken when asked.
    void MostrarInfoMapa(const char* fichero, bool tomarLimite);
    // The map file's information read into info (the player limit only when asked, the buttons
    // then re-evaluated) and the file's own limit; false, nothing changed, when it cannot be
    // opened.
    bool LeerMapa(const char* fichero, bool tomarLimite, int32_t* limiteFichero);
    // The small map control loads the file and the shadow style takes the map's picture.
    void CargarMiniMapa(const char* fichero, const char* control, const char* estiloSombra);
    // "DescMis": the player limit and the map's description.
    void MostrarDescripcion(int32_t limite);
    // The list line's file (narrow); "" when none is selected.
    std::string FicheroLinea(int32_t linea) const;
    // Selects the list line whose file name is the "Mision" label's text; its file, or "".
    std::string SeleccionarMapaDeEtiqueta();
    void PonerEtiquetaMapa(const char* fichero);

    std::vector<std::unique_ptr<TJugadorMenu>> jugadores;
    int32_t contadorCPU = 0;
    int32_t maxJugadores = kMaxJugadoresPorDefecto;
    TInfoMapa info;

private:
    void LimpiarFila(int32_t fila);
    void IntercambiarFilas(int32_t a, int32_t b);
    void MostrarFila(int32_t fila, bool mostrar, bool conKick);

    CControlGUI* filas[kMaxJugadoresMenu][NUM_COLUMNAS] = {};
    TJugadorMenu* jugadorFila[kMaxJugadoresMenu] = {};
    CEditBoxGUI* cambioNombre = nullptr;
    int32_t filasUsadas = 0;
    int32_t filaCambioNombre = -1;
};
