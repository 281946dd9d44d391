/*
 * Loads named sets of distance parameters from a text file and finds them by name.
 * CargarParamsCombate empties the list and reads one set for each "*DISTANCIA", and a table ties
 * each keyword of the block to the field it fills. The list owns its entries, and its cargada flag
 * is set only once the whole file has been read, so searches find nothing before that or after a
 * failure.
 */
#include "ai/strategies/ParamsCombate.h"

#include <cstring>
#include <iterator>
#include <new>

#include "base/LectorDatos.h"
#include "defs/LecturaDefiniciones.h"

namespace {

constexpr int32_t kIdDistancia = 0;
constexpr TPalabraClave kPalabrasFichero[] = {{kIdDistancia, "*DISTANCIA"}};

// The block's keywords, ids 1 to 22, with the field each one sets.
struct TCampoParamsCombate {
    int32_t id;
    char palabra[kTamPalabraClave];
    // A pointer to member, so a single assignment in LeerValores can fill whichever field the row
    // names.
    float TParamsDistancia::*campo;
};

// Named because LeerValores treats this one value differently from the rest.
constexpr int32_t kIdDistMinPlant = 20;

// Registration and lookup both go through this table, so a new parameter needs just a row with an
// unused id.
constexpr TCampoParamsCombate kCampos[] = {
    {1, "*FACTOR_PROXIMO", &TParamsDistancia::factorProximo},
    {2, "*FACTOR_MEHAVISTO", &TParamsDistancia::factorMeHaVisto},
    {3, "*FACTOR_SEGUIR", &TParamsDistancia::factorSeguir},
    {4, "*FACTOR_ESTRUCTURA", &TParamsDistancia::factorEstructura},
    {5, "*FACTOR_INFLUENCIA", &TParamsDistancia::factorInfluencia},
    {6, "*INFLUENCIA70", &TParamsDistancia::influencia70},
    {7, "*FACTOR_DIST", &TParamsDistancia::factorDist},
    {8, "*DIST70", &TParamsDistancia::dist70},
    {9, "*DIST_MAX", &TParamsDistancia::distMax},
    {10, "*DIST_MULT_MAX", &TParamsDistancia::distMultMax},
    {11, "*DIST_MULT_MIN", &TParamsDistancia::distMultMin},
    {12, "*FACTOR_MEVEN", &TParamsDistancia::factorMeVen},
    {13, "*FACTOR_ENEMIGOS", &TParamsDistancia::factorEnemigos},
    {14, "*ENEMIGOS70", &TParamsDistancia::enemigos70},
    {15, "*FACTOR_TERRENO", &TParamsDistancia::factorTerreno},
    {16, "*FACTOR_ALTURA", &TParamsDistancia::factorAltura},
    {17, "*FACTOR_TORRES", &TParamsDistancia::factorTorres},
    {18, "*BONIF_RESERVA", &TParamsDistancia::bonifReserva},
    {19, "*PENAL_RESERVA", &TParamsDistancia::penalReserva},
    {kIdDistMinPlant, "*DIST_MIN_PLANT", &TParamsDistancia::distMinPlant2},
    {21, "*FACTOR_DANYO", &TParamsDistancia::factorDanyo},
    {22, "*BONIF_SEGUIR_ATACANDO", &TParamsDistancia::bonifSeguirAtacando},
};

bool RegistrarCampos(CLectorDatos* bloque) {
    for (const TCampoParamsCombate& campo : kCampos) {
        if (!bloque->RegistrarPalabraClave(campo.palabra, campo.id)) {
            return false;
        }
    }
    return true;
}

// The block after the set's name; what is left of it is skipped.
void LeerValores(CLectorDatos* padre, TParamsDistancia* valores) {
    CLectorDatos bloque;
    // A block that fails to open or register leaves the values as they were constructed. The
    // failure is not reported, so LeerSet still adds the set.
    if (bloque.AbrirBloque(padre) != 0 || !RegistrarCampos(&bloque)) {
        bloque.Cerrar(true);
        return;
    }
    int32_t id;
    while (bloque.SiguientePalabraClave(&id)) {
        const TCampoParamsCombate* campo = BuscarCampo(kCampos, id);
        if (!campo) {
            continue;
        }
        float valor = 0.0f;
        bloque.LeerFloat(&valor, 0.0f);
        // The minimum distance is stored squared: 20 in the file becomes 400 in distMinPlant2. The
        // other values are stored as read.
        valores->*campo->campo = id == kIdDistMinPlant ? valor * valor : valor;
    }
    bloque.Cerrar(true);
}

// One "*DISTANCIA": its name and block, appended. 0, or 1 when out of memory.
int LeerSet(CLectorDatos* lector, CListaParamsCombate* lista) {
    auto* entrada = new (std::nothrow) TEntradaParamsCombate;
    if (!entrada) {
        return 1;
    }
    // The name comes before the block in the file, so the two reads can't be swapped.
    LeerTexto(lector, entrada->nombre);
    LeerValores(lector, &entrada->valores);
    // The list takes over the entry only when the append succeeds; until then it has to be deleted
    // here.
    if (!lista->entradas.Anyadir(entrada)) {
        delete entrada;
        return 1;
    }
    return 0;
}

void BorrarEntradas(CListaParamsCombate* lista) {
    while (auto* nodo = lista->entradas.DarCabeza()) {
        // The element goes first, while the node that points to it still exists.
        delete nodo->elemento;
        lista->entradas.QuitarNodo(nodo);
    }
}

}  // namespace

int CargarParamsCombate(CListaParamsCombate* lista, const char* fichero) {
    if (!lista) {
        return 1;
    }
    // The old sets go before the file is opened, so a failed reload leaves an empty list, and
    // pointers from earlier searches become invalid.
    BorrarEntradas(lista);
    lista->cargada = false;
    CLectorDatos lector;
    int resultado = lector.Abrir(fichero, true);
    if (resultado == 0 &&
        !lector.RegistrarPalabrasClave(kPalabrasFichero, int(std::size(kPalabrasFichero)))) {
        resultado = 1;
    }
    int32_t id;
    while (resultado == 0 && lector.SiguientePalabraClave(&id)) {
        // Any keyword id other than the set's, or a set that can't be stored, ends the loop with
        // an error.
        resultado = id == kIdDistancia ? LeerSet(&lector, lista) : 1;
    }
    lector.Cerrar(false);
    // One failure discards the sets already read, so a list is never left half loaded.
    if (resultado != 0) {
        BorrarEntradas(lista);
        return resultado;
    }
    lista->cargada = true;
    return 0;
}

void LiberarParamsCombate(CListaParamsCombate* lista) {
    // Nothing to do for a list that isn't loaded, since a failed load has already emptied it;
    // calling this twice is harmless.
    if (!lista || !lista->cargada) {
        return;
    }
    BorrarEntradas(lista);
    lista->cargada = false;
}

// The result points inside the list's own entry and lasts until the next load or release. Names
// must match exactly, including case, and the first match from the head wins if a name is
// repeated.
const TParamsDistancia* BuscarParamsCombate(const CListaParamsCombate* lista, const char* nombre) {
    if (!lista || !lista->cargada || !nombre) {
        return nullptr;
    }
    for (const auto* nodo = lista->entradas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (std::strcmp(nodo->elemento->nombre, nombre) == 0) {
            return &nodo->elemento->valores;
        }
    }
    return nullptr;
}
