/*
 * Reads map files by key, either all those that match the pattern, to fill a list box, or a single
 * one in detail. Both ways use LeerValor and LeerEntero, which rewind the reader before each
 * search, so the keys may come in any order in the file. A missing player limit counts as 0 in the
 * list but as kMaxJugadoresPorDefecto in the detail.
 */
#include "frontend/InfoMapa.h"

#include <string>

#include "base/LectorDatos.h"
#include "base/ListadoFicheros.h"
#include "base/TablaTextos.h"
#include "base/Texto.h"
#include "gui/ListBoxGUI.h"

namespace {

struct TLineaMapa {
    // An own copy, because the list of found files is freed before the list box lines are made.
    std::u16string fichero;
    const char16_t* texto = nullptr;
    int32_t maxJugadores = 0;
};

// The value at the path from the file's start; false when absent.
bool LeerValor(CLectorDatos& lector, const char* ruta, char* valor, int tamano) {
    lector.Rebobinar();
    return lector.LeerValorEnRuta(ruta, valor, tamano);
}

int32_t LeerEntero(CLectorDatos& lector, const char* ruta, int32_t porDefecto) {
    lector.Rebobinar();
    int valor = porDefecto;
    return lector.LeerEnteroEnRuta(ruta, &valor) ? valor : porDefecto;
}

// The list line of a map file; false when it has no name.
bool LeerLineaMapa(char* fichero, TLineaMapa* linea) {
    // Changes the found path in place, so the file is opened and listed under the same upper-cased
    // name.
    MayusculasEspanol(fichero);
    CLectorDatos lector;
    if (lector.Abrir(fichero, false) != 0) {
        return false;
    }
    char nombre[256] = {};
    if (!LeerValor(lector, "*NOMBRE_MISION", nombre, sizeof nombre) || nombre[0] == '\0') {
        return false;
    }
    char16_t ancho[256];
    linea->fichero = AAnchoN(ancho, fichero, 256);
    linea->texto = DarTexto(nombre);
    linea->maxJugadores = LeerEntero(lector, "*MAX_PLAYERS", 0);
    return true;
}

}  // namespace

void RellenarListaMapas(CListBoxGUI* lista) {
    if (lista == nullptr) {
        return;
    }
    lista->Vaciar();
    CListaFicheros ficheros;
    static_cast<void>(BuscarFicheros(kPatronMapas, ficheros));
    std::vector<TLineaMapa> lineas;
    for (CIteradorLista<char*> it(&ficheros); !it.Terminado(); it.Siguiente()) {
        TLineaMapa linea;
        if (!LeerLineaMapa(it.DarElemento(), &linea)) {
            continue;
        }
        auto sitio = lineas.begin();
        // The strict comparison stops at the first equal limit, so the new line goes before it.
        // Limits 4 (A), 2 (B) and 4 (C), found in that order, end as B, C, A.
        while (sitio != lineas.end() && sitio->maxJugadores < linea.maxJugadores) {
            ++sitio;
        }
        lineas.insert(sitio, linea);
    }
    LiberarListaFicheros(ficheros);
    for (const TLineaMapa& linea : lineas) {
        lista->AnyadirLinea(CrearLineaListBox(linea.texto, linea.fichero.c_str(),
                                              linea.maxJugadores));
    }
}

bool LeerInfoMapa(const char* fichero, TInfoMapa* info) {
    CLectorDatos lector;
    if (fichero == nullptr || fichero[0] == '\0' || lector.Abrir(fichero, false) != 0) {
        return false;
    }
    // Emptied first because the results of the two reads are ignored and info may still hold
    // another map's texts.
    info->descripcion[0] = '\0';
    info->minimapa[0] = '\0';
    static_cast<void>(LeerValor(lector, "*DESCRIPCION", info->descripcion,
                                sizeof info->descripcion));
    static_cast<void>(LeerValor(lector, "*ESCENARIO *MINIMAPA", info->minimapa,
                                sizeof info->minimapa));
    info->maxJugadores = LeerEntero(lector, "*MAX_PLAYERS", kMaxJugadoresPorDefecto);
    info->posiciones.clear();
    // One rewind before the loop, none inside: each search goes on from the last position read, so
    // the positions keep the file's order.
    lector.Rebobinar();
    while (lector.BuscarPalabra("*POS_INICIAL")) {
        float xz[2] = {};
        lector.LeerVector2(xz);
        info->posiciones.push_back({xz[0], xz[1]});
    }
    return true;
}

// Returns a pointer into fichero, not a copy, so it lives only as long as that text. A path
// without separators comes back whole, and one that ends in a separator gives an empty name.
const char* NombreMapa(const char* fichero) {
    const char* nombre = fichero;
    for (const char* c = fichero; *c != '\0'; c++) {
        if (*c == '\\' || *c == '/') {
            nombre = c + 1;
        }
    }
    return nombre;
}
