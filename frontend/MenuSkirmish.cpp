/*
 * Sets up a skirmish in player rows and writes it into the settings when it starts. HijosCreados
 * restores the map, the human and the computer players from the settings; the row events then
 * change the players held by the base class, and Empezar turns them into the game's player array.
 * The pointer humano is either null or one of those players, so it has to be cleared whenever that
 * player is removed.
 */
#include "frontend/MenuSkirmish.h"

#include "base/Texto.h"
#include "frontend/Configuracion.h"
#include "frontend/ServiciosShell.h"
#include "gui/EditBoxGUI.h"
#include "gui/ListBoxGUI.h"

void CMenuSkirmish::HijosCreados() {
    CMenuJugadores::HijosCreados();
    CConfiguracion* config = DarConfiguracion();
    config->LiberarJugadoresPartida();
    PrepararFilas();
    // Must be null before AnyadirHumano, which refuses to add a second human.
    humano = nullptr;
    static_cast<void>(ElegirMapa(config->FASE_SK));
    // With no saved computer player the human is added even if he had been removed, so the menu
    // does not start with empty rows.
    if (config->JUGADOR_SKIRMISH || config->SK_NUM_CPU == 0) {
        AnyadirHumano();
    }
    AnyadirCPUGuardados();
    ReevaluarBotones();
}

void CMenuSkirmish::AnyadirCPUGuardados() {
    CConfiguracion* config = DarConfiguracion();
    if (config->jugadoresSkirmish == nullptr) {
        config->SK_NUM_CPU = 0;
        return;
    }
    // Bounded by the saved count and by the array's own length: a count of 5 with 3 stored players
    // restores 3. Full rows end the loop early.
    for (int32_t i = 0; i < config->SK_NUM_CPU && i < config->numJugadoresSkirmish; i++) {
        const TJugadorPartida& guardado = config->jugadoresSkirmish[i];
        TJugadorMenu* jugador = DarNumJugadores() < kMaxJugadoresMenu ? NuevoJugador() : nullptr;
        if (jugador == nullptr) {
            return;
        }
        jugador->TomarCPUGuardado(guardado);
        MostrarEnFilaNueva(jugador, true);
    }
}

void CMenuSkirmish::AnyadirHumano() {
    CConfiguracion* config = DarConfiguracion();
    if (humano != nullptr || DarNumJugadores() >= kMaxJugadoresMenu) {
        return;
    }
    int32_t color = 0;
    // The saved colour is passed as the wanted one; color keeps 0 if the search writes nothing.
    static_cast<void>(BuscarColorLibre(Lista(), config->COLOR_SK, true, &color));
    TJugadorMenu* jugador = NuevoJugador();
    if (jugador == nullptr) {
        return;
    }
    CopiarAncho(jugador->nombre, config->NOMBRE_SKIRMISH, kLongTextoJugadorMenu);
    jugador->PonerRaza(config->RAZA_SK[0] != '\0' ? config->RAZA_SK : PrimeraRaza());
    jugador->color = color;
    jugador->equipo = config->EQUIPO_SK;
    humano = jugador;
    MostrarEnFilaNueva(jugador, true);
    config->JUGADOR_SKIRMISH = true;
    ReevaluarBotones();
    // Only one human is allowed, so the button stays disabled until Expulsar removes him.
    HabilitarHijo("Player", false);
}

void CMenuSkirmish::AnyadirCPU() {
    if (DarNumJugadores() >= kMaxJugadoresMenu) {
        return;
    }
    MostrarEnFilaNueva(NuevoJugadorCPU(), true);
    ActualizarEquipos();
    ReevaluarBotones();
}

void CMenuSkirmish::Expulsar(int32_t fila) {
    TJugadorMenu* jugador = DarJugadorFila(fila);
    if (jugador == nullptr) {
        return;
    }
    // The pointer is cleared before the player is removed, or it would point at a player no longer
    // in the list. The setting remembers the removal for the next time the menu is built.
    if (jugador == humano) {
        humano = nullptr;
        DarConfiguracion()->JUGADOR_SKIRMISH = false;
        HabilitarHijo("Player", true);
    }
    QuitarJugador(jugador);
    ReevaluarBotones();
}

void CMenuSkirmish::Renombrar(const TEventoGUI& evento) {
    std::u16string nuevo;
    bool enter = false;
    // The player is looked up before the name box is closed, and the name changes only if closing
    // it reports a new one and the row had a player.
    TJugadorMenu* jugador = DarJugadorFila(DarFilaCambioNombre());
    if (CerrarCambioNombre(evento, &nuevo, &enter) && jugador != nullptr) {
        HacerNombreUnico(Lista(), nuevo.c_str(), jugador, jugador->nombre);
        PintarFila(DarFilaCambioNombre());
    }
}

bool CMenuSkirmish::EventoFila(const TEventoGUI& evento) {
    const int32_t fila = FilaDeControl(evento.origen);
    if (fila < 0) {
        return false;
    }
    // A click steps colour, team and race with true, any other event of those controls with false;
    // removing and renaming react to clicks only.
    const bool adelante = EsActivacion(evento);
    switch (evento.origen->DarId()) {
    case kIdKick:
        if (adelante) Expulsar(fila);
        break;
    case kIdJugador:
        if (adelante) AbrirCambioNombre(fila);
        break;
    case kIdColor: PasoColor(fila, adelante); break;
    case kIdEquipo:
        PasoEquipoFila(fila, adelante);
        // An empty row gives null, and humano is null too when there is no human, so the equality
        // alone would let a null pointer through to the line below.
        if (DarJugadorFila(fila) != nullptr && DarJugadorFila(fila) == humano) {
            DarConfiguracion()->EQUIPO_SK = humano->equipo;
        }
        break;
    case kIdRaza: PasoRazaFila(fila, adelante); break;
    default: return false;
    }
    ReevaluarBotones();
    return true;
}

void CMenuSkirmish::ElegirLinea() {
    const auto* lista = Hijo<CListBoxGUI>("ListaMisiones");
    const std::string fichero = FicheroLinea(lista != nullptr ? lista->DarSeleccion() : -1);
    if (fichero.empty()) {
        return;
    }
    CConfiguracion* config = DarConfiguracion();
    // The choice goes into FASE; FASE_SK, from which the menu restores its map, is written only by
    // Empezar.
    CopiarTextoCortado(config->FASE, sizeof config->FASE, fichero);
    PonerEtiquetaMapa(fichero.c_str());
    MostrarInfoMapa(fichero.c_str(), true);
}

void CMenuSkirmish::Empezar() {
    IServiciosShell* shell = DarServiciosShell();
    shell->PonerDescartarRetraso(true);
    shell->CambiarModoAplicacion(1);
    CConfiguracion* config = DarConfiguracion();
    config->TipoPartida = kTipoPartidaSecuencia;
    CopiarTextoCortado(config->FASE_SK, sizeof config->FASE_SK, config->FASE);
    config->MisionCampanya = nullptr;
    // Without a human the race, name and colour saved earlier stay as they are.
    if (humano != nullptr) {
        CopiarTextoCortado(config->RAZA_SK, sizeof config->RAZA_SK, humano->raza);
        CopiarAncho(config->NOMBRE_SKIRMISH, humano->nombre, CConfiguracion::kLongTexto);
        config->COLOR_SK = humano->color;
    }
    config->LiberarJugadoresPartida();
    // Counted again in the loop below: a human and three computer players give SK_NUM_CPU 3 and
    // numJugadoresPartida 4.
    config->SK_NUM_CPU = 0;
    const CJugadoresMenu lista = Lista();
    config->jugadoresPartida = NuevoArrayJugadores(int32_t(lista.size()));
    if (config->jugadoresPartida == nullptr) {
        return;
    }
    // Set only once the array exists, so the count never announces players that could not be
    // allocated.
    config->numJugadoresPartida = int32_t(lista.size());
    // Positions match players by index: posiciones[i] belongs to lista[i], so both must keep the
    // same order until the loop ends.
    const std::vector<TPosicionInicial> posiciones = AsignarPosicionesIniciales(
        std::vector<const TJugadorMenu*>(lista.begin(), lista.end()), DarPosiciones(), aleatorio);
    for (size_t i = 0; i < lista.size(); i++) {
        static_cast<void>(
            LlenarJugadorPartida(*lista[i], posiciones[i], aleatorio, &config->jugadoresPartida[i]));
        if (lista[i]->cpu) {
            config->SK_NUM_CPU++;
        } else {
            config->EQUIPO_SK = lista[i]->equipo;
        }
    }
    config->CopiarJugadoresCPUSkirmish();
}

// The name box comes first, then the rows, which are recognised by control id, and then the
// controls recognised by name; the rest goes to the controller.
bool CMenuSkirmish::NotificarEvento(const TEventoGUI& evento) {
    if (evento.origen == DarCambioNombre()) {
        Renombrar(evento);
        return true;
    }
    if (EventoFila(evento)) {
        return true;
    }
    if (DeControl(evento, "ListaMisiones")) {
        ElegirLinea();
        return true;
    }
    if (DeControl(evento, "Mision") && EsActivacion(evento)) {
        const std::string fichero = SeleccionarMapaDeEtiqueta();
        MostrarInfoMapa(fichero.c_str(), false);
        return true;
    }
    if (DeControl(evento, "AddCPU") && EsActivacion(evento)) {
        AnyadirCPU();
        return true;
    }
    if (DeControl(evento, "Player") && EsActivacion(evento)) {
        AnyadirHumano();
        return true;
    }
    if (DeControl(evento, "Reorganize") && EsActivacion(evento)) {
        Reorganizar();
        return true;
    }
    if (DeControl(evento, "Aceptar") && EsActivacion(evento)) {
        Empezar();
        return true;
    }
    return PasarAlControlador(evento);
}
