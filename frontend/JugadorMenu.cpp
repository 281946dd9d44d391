/*
 * Holds the rules for the players of a setup menu: free colours and teams, names that do not
 * clash, stepping through the races, and turning a menu player into the game's player record. The
 * functions keep no state between calls and work on the player list they are given. A null race
 * name stands for the random choice: PasoRaza returns it and PonerRaza accepts it, while the
 * actual draw waits until LlenarJugadorPartida.
 */
#include "frontend/JugadorMenu.h"

#include <string>

#include "base/GestorMemoria.h"
#include "base/TablaTextos.h"
#include "base/Texto.h"
#include "defs/DefRaza.h"
#include "defs/Definiciones.h"
#include "frontend/MenuVentana.h"
#include "render/AleatorioPresentacion.h"

namespace {

bool EsNeutral(const TDefRaza* raza) {
    return CompararSinMayusculas(raza->nombre, kRazaNeutrales) == 0;
}

std::vector<TDefRaza*> Razas() {
    std::vector<TDefRaza*> razas;
    for (CIteradorLista<TDefRaza*> it(DarListaDefRazas()); !it.Terminado(); it.Siguiente()) {
        razas.push_back(it.DarElemento());
    }
    return razas;
}

// PasoRaza finds the current race by comparing with this same text, so what PonerRaza shows must
// come from here too.
const char16_t* TextoDeRaza(const TDefRaza* raza) {
    return DarTexto(raza->nombreTraducible[0] != '\0' ? raza->nombreTraducible : raza->nombre);
}

bool ColorUsado(const CJugadoresMenu& jugadores, int32_t color) {
    for (const TJugadorMenu* jugador : jugadores) {
        if (jugador->color == color) {
            return true;
        }
    }
    return false;
}

bool EsDigito(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// One step of the uniqueness rule on a text of longitud characters; the new length.
size_t ContarNombre(char16_t* nombre, size_t longitud) {
    // Only the last digit changes and nothing carries: "Ana7" becomes "Ana8", "Ana8" goes back to
    // "Ana1", and "Ana18" becomes "Ana11".
    if (longitud > 0 && EsDigito(nombre[longitud - 1])) {
        const char16_t d = nombre[longitud - 1];
        nombre[longitud - 1] = d < u'8' ? char16_t(d + 1) : u'1';
        return longitud;
    }
    // Needs room for the new digit and the terminator; a full text has its last character
    // overwritten instead.
    if (longitud + 1 < size_t(kLongTextoJugadorMenu)) {
        nombre[longitud++] = u'1';
        nombre[longitud] = u'\0';
        return longitud;
    }
    nombre[longitud - 1] = u'1';
    return longitud;
}

}  // namespace

void TJugadorMenu::PonerRaza(const char* nombreRaza) {
    const TDefRaza* def = nombreRaza != nullptr && nombreRaza[0] != '\0' ? BuscarDefRaza(nombreRaza)
                                                                           : nullptr;
    // An unknown race name is kept as given, though the text shown is the random one;
    // LlenarJugadorPartida then draws a race for it.
    CopiarTextoCortado(raza, sizeof raza,
                       nombreRaza != nullptr && nombreRaza[0] != '\0' ? nombreRaza
                                                                       : kRazaAleatoria);
    CMenuVentana::CopiarAncho(textoRaza, def != nullptr ? TextoDeRaza(def) : DarTexto(kRazaAleatoria),
                              kLongTextoJugadorMenu);
}

void TJugadorMenu::TomarCPUGuardado(const TJugadorPartida& guardado) {
    CMenuVentana::CopiarAncho(nombre, guardado.nombre, kLongTextoJugadorMenu);
    // A race that was drawn goes back to random, so the saved result of the draw is not fixed for
    // the next game.
    PonerRaza(guardado.razaAleatoria ? nullptr : guardado.raza);
    color = guardado.color;
    equipo = guardado.equipo;
    cpu = true;
}

bool BuscarColorLibre(const CJugadoresMenu& jugadores, int32_t desde, bool adelante,
                      int32_t* color) {
    // A start just past either end wraps round, so a caller may pass its colour plus or minus one
    // unchecked: -1 becomes the last colour and kNumColoresMenu becomes 0.
    const int32_t inicio = desde >= kNumColoresMenu ? 0 : (desde < 0 ? kNumColoresMenu - 1
                                                                         : desde);
    int32_t c = inicio;
    while (ColorUsado(jugadores, c)) {
        // Adding kNumColoresMenu - 1 before the remainder is a step back that never goes negative:
        // from 0 it gives the last colour.
        c = (c + (adelante ? 1 : kNumColoresMenu - 1)) % kNumColoresMenu;
        // Back at the start, all colours are taken; the caller still gets a valid colour along
        // with the false.
        if (c == inicio) {
            *color = c;
            return false;
        }
    }
    *color = c;
    return true;
}

// Teams run from 1 to kMaxEquipo in a circle: forward from the last gives 1, back from 1 gives the
// last.
int32_t PasoEquipo(int32_t equipo, bool adelante) {
    const int32_t siguiente = equipo + (adelante ? 1 : -1);
    if (siguiente > kMaxEquipo) {
        return 1;
    }
    return siguiente < 1 ? kMaxEquipo : siguiente;
}

int32_t PrimerEquipoLibre(const CJugadoresMenu& jugadores) {
    for (int32_t equipo = 1; equipo <= kMaxEquipo; equipo++) {
        bool usado = false;
        for (const TJugadorMenu* jugador : jugadores) {
            usado = usado || jugador->equipo == equipo;
        }
        if (!usado) {
            return equipo;
        }
    }
    // All teams are taken, so the first one is shared.
    return 1;
}

bool VariosEquipos(const CJugadoresMenu& jugadores) {
    // Comparing with the first player is enough, and front() is not reached when the list is
    // empty.
    for (const TJugadorMenu* jugador : jugadores) {
        if (jugador->equipo != jugadores.front()->equipo) {
            return true;
        }
    }
    return false;
}

TJugadorMenu* BuscarPorNombre(const CJugadoresMenu& jugadores, const char16_t* nombre,
                              const TJugadorMenu* excepto) {
    for (TJugadorMenu* jugador : jugadores) {
        // The exception is compared by address, so a player does not clash with its own current
        // name; null leaves nobody out.
        if (jugador != excepto && CompararAnchoSinMayusculas(jugador->nombre, nombre) == 0) {
            return jugador;
        }
    }
    return nullptr;
}

void HacerNombreUnico(const CJugadoresMenu& jugadores, const char16_t* texto,
                      const TJugadorMenu* excepto, char16_t* salida) {
    // The text is copied before salida is written, so both may be the same buffer. salida must
    // have room for kLongTextoJugadorMenu characters, since ContarNombre may lengthen it up to
    // that.
    char16_t limpio[kLongTextoJugadorMenu];
    CMenuVentana::CopiarAncho(limpio, texto, kLongTextoJugadorMenu);
    LimpiarTextoAncho(salida, limpio, false);
    size_t longitud = std::char_traits<char16_t>::length(salida);
    // Each step changes the last character; nine players cannot hold all its values.
    while (BuscarPorNombre(jugadores, salida, excepto) != nullptr) {
        longitud = ContarNombre(salida, longitud);
    }
}

const char* PasoRaza(const char16_t* texto, bool adelante) {
    const std::vector<TDefRaza*> razas = Razas();
    const int32_t n = int32_t(razas.size());
    int32_t i = 0;
    while (i < n && CompararAnchoSinMayusculas(TextoDeRaza(razas[size_t(i)]), texto) != 0) {
        i++;
    }
    const int32_t paso = adelante ? 1 : -1;
    // i equals n when the text is no race's, as with the random entry. Forward then starts at the
    // first race and backward at the last.
    i = i < n ? i + paso : (adelante ? 0 : n - 1);
    while (i >= 0 && i < n && EsNeutral(razas[size_t(i)])) {
        i += paso;
    }
    // Running off either end gives null, which puts the random entry between the last race and the
    // first. With the neutral race at index 0, a step back from index 1 skips it, reaches -1 and
    // gives null.
    return i >= 0 && i < n ? razas[size_t(i)]->nombre : nullptr;
}

const char* PrimeraRaza() {
    for (const TDefRaza* raza : Razas()) {
        if (!EsNeutral(raza)) {
            return raza->nombre;
        }
    }
    return nullptr;
}

const char* SortearRaza(FAleatorio15 aleatorio) {
    const std::vector<TDefRaza*> razas = Razas();
    const int32_t n = int32_t(razas.size());
    if (n < 1) {
        return nullptr;
    }
    // Scales the draw to n - 1 places, one fewer than the races, as the neutral one is not to be
    // drawn.
    int32_t k = (n - 1) * (aleatorio != nullptr ? aleatorio() : AleatorioPresentacion()) /
                kMaxAleatorioPresentacion;
    // The highest draw would fall one place too far: with 4 races it gives 3, cut to 2, the third
    // race that is not neutral. With a single race k becomes -1 and nothing is chosen.
    k = k < 0 ? 0 : (k > n - 2 ? n - 2 : k);
    for (const TDefRaza* raza : razas) {
        // k goes down only on races that are not neutral, because the left test is evaluated
        // first.
        if (!EsNeutral(raza) && k-- == 0) {
            return raza->nombre;
        }
    }
    return nullptr;
}

int32_t LlenarJugadorPartida(const TJugadorMenu& jugador, const TPosicionInicial& posicion,
                             FAleatorio15 aleatorio, TJugadorPartida* salida) {
    CMenuVentana::CopiarAncho(salida->nombre, jugador.nombre, kLongTextoJugadorPartida);
    const TDefRaza* raza = BuscarDefRaza(jugador.raza);
    // No definition means random or unknown. The flag records that the race was drawn, which
    // TomarCPUGuardado reads later; for a race that is found it stays as the caller left it.
    if (raza == nullptr) {
        const char* sorteada = SortearRaza(aleatorio);
        raza = sorteada != nullptr ? BuscarDefRaza(sorteada) : nullptr;
        salida->razaAleatoria = true;
    }
    CopiarTextoCortado(salida->raza, sizeof salida->raza, raza != nullptr ? raza->nombre : "");
    salida->color = jugador.color;
    salida->equipo = jugador.equipo;
    salida->cpu = jugador.cpu;
    salida->idMaquina = jugador.duenyo;
    salida->posicion[0] = posicion.x;
    salida->posicion[1] = posicion.z;
    // Without a race or a starting pack the player simply gets no troops here, which is not an
    // error.
    if (raza == nullptr || raza->packs.DarNumElementos() == 0) {
        return 0;
    }
    // Only the race's first pack supplies the starting troops.
    const CPack& pack = *raza->packs[0];
    const int32_t n = pack.DarNumElementos();
    // Freed with the game setup, by LiberarArrayJugadores.
    salida->tropas = static_cast<TTropaInicial*>(Reservar(sizeof(TTropaInicial) * size_t(n)));
    if (salida->tropas == nullptr) {
        return 1;
    }
    // Set only once the memory is there, so a failed reservation does not announce troops that do
    // not exist.
    salida->numTropas = n;
    for (int32_t i = 0; i < n; i++) {
        CopiarTextoCortado(salida->tropas[i].nombre, sizeof salida->tropas[i].nombre,
                           pack[i]->tropa);
        salida->tropas[i].valor = pack[i]->cantidad;
    }
    return 0;
}

std::u16string FormatearTextoMenu(const char16_t* formato, std::u16string_view valor) {
    std::u16string texto(formato != nullptr ? formato : u"");
    // Written as i + 1 < size because size() - 1 would wrap round on an empty text; a lone '%' at
    // the end stays as it is.
    for (size_t i = 0; i + 1 < texto.size(); i++) {
        const char16_t c = texto[i + 1];
        if (texto[i] == u'%' && (c == u'd' || c == u's' || c == u'S' || c == u'i')) {
            texto.replace(i, 2, valor);
            // Only the first mark is replaced, and the inserted value is not searched: "%d/%d"
            // with "3" gives "3/%d".
            break;
        }
    }
    return texto;
}

std::u16string NumeroAncho(int32_t numero) {
    const std::string narrow = std::to_string(numero);
    // Widening character by character is enough, as the text holds only digits and perhaps a minus
    // sign.
    return std::u16string(narrow.begin(), narrow.end());
}
