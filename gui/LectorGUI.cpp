/*
 * Reads layout files into style and screen descriptions, then builds window trees from those
 * descriptions on request. Cargar empties the reader and runs LeerFichero, which sends each
 * top-level record to the include, style or element readers; nested blocks recurse through
 * LeerElemento. The records and their texts live in one pool, and the lists and child arrays hold
 * pointers into it, so they last only until End or the next Cargar. CrearPantalla works from the
 * descriptions alone, recursing through CrearVentana and CrearHijo, so one load can serve many
 * trees. Reading is strict about a broken child, while building leaves out a child that cannot be
 * made.
 */
#include "gui/LectorGUI.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "base/LectorDatos.h"
#include "base/TablaTextos.h"
#include "gui/FabricaGUI.h"
#include "gui/ServiciosGUI.h"
#include "gui/VentanaGUI.h"

namespace {

// Descriptions are carved from blocks of this size and freed together.
constexpr int kTamBloquePool = 4096;

enum EClaveFichero : int32_t { CLAVE_INCLUDE, CLAVE_ESTILO, CLAVE_PANTALLA };
const TPalabraClave kClavesFichero[] = {
    {CLAVE_INCLUDE, "*INCLUDE"}, {CLAVE_ESTILO, "*ESTILO"}, {CLAVE_PANTALLA, "*PANTALLA"}};

// Keywords of a style block, grouped by the kind of their value: each group's ids start at its
// base and follow its table.
enum EClaveEstilo : int32_t {
    // These ids stay below BASE_COLORES so they can never be taken for an entry of a group.
    CLAVE_ESTILOBASE = 1,
    CLAVE_FLAGS_ESTILO,
    CLAVE_MARCOTEXTO,
    // The bases are 100 apart, so a group table may hold at most 100 entries before its ids run
    // into the next group.
    BASE_COLORES = 100,
    BASE_ENTEROS = 200,
    BASE_FLOATS = 300,
    BASE_NOMBRES = 400,
    BASE_SONIDOS = 500,
};
const TPalabraClave kClavesEstilo[] = {{CLAVE_ESTILOBASE, "*ESTILOBASE"},
                                       {CLAVE_FLAGS_ESTILO, "*FLAGS"},
                                       {CLAVE_MARCOTEXTO, "*MARCOTEXTO"}};

// Ties a keyword to a pointer to member, so one loop registers a whole group and one line per
// group stores its values. A new keyword of an existing kind needs only a new table row.
template <class TCampo>
struct TCampoEstilo {
    const char* palabra;
    TCampo campo;
};
const TCampoEstilo<uint32_t TValoresEstiloGUI::*> kColores[] = {
    {"*CLRBACK", &TValoresEstiloGUI::colorFondo},
    {"*CLRTEXT", &TValoresEstiloGUI::colorTexto},
    {"*CLRHIGHLIGHT", &TValoresEstiloGUI::colorResaltado},
    {"*CLRROLLOVER", &TValoresEstiloGUI::colorEncima},
    {"*CLRDISABLED", &TValoresEstiloGUI::colorDeshabilitado},
    {"*CLRSELBACK", &TValoresEstiloGUI::colorFondoSeleccion},
    {"*CLRSELTEXT", &TValoresEstiloGUI::colorTextoSeleccion},
    {"*CLRSOMBRATEXT", &TValoresEstiloGUI::colorSombraTexto},
    {"*CLRTOOLTIPBACK", &TValoresEstiloGUI::colorFondoTooltip},
    {"*CLRTOOLTIPTEXT", &TValoresEstiloGUI::colorTextoTooltip},
    {"*CLRTOOLTIPMARQUEE", &TValoresEstiloGUI::colorMarcoTooltip},
};
const TCampoEstilo<int32_t TValoresEstiloGUI::*> kEnteros[] = {
    {"*TEXBLOCKW", &TValoresEstiloGUI::anchoBloque},
    {"*TEXBLOCKH", &TValoresEstiloGUI::altoBloque},
    {"*PADX", &TValoresEstiloGUI::padX},
    {"*PADY", &TValoresEstiloGUI::padY},
};
const TCampoEstilo<float TValoresEstiloGUI::*> kFloats[] = {
    {"*SCALEX", &TValoresEstiloGUI::escalaX},
    {"*SCALEY", &TValoresEstiloGUI::escalaY},
    {"*SOMBRAOFFSETX", &TValoresEstiloGUI::sombraOffsetX},
    {"*SOMBRAOFFSETY", &TValoresEstiloGUI::sombraOffsetY},
};
// These fields belong to TDescEstiloGUI itself and not to its valores, which is why the member
// pointer type differs from the other tables.
const TCampoEstilo<const char* TDescEstiloGUI::*> kNombres[] = {
    {"*TEXNAME", &TDescEstiloGUI::textura},
    {"*FONTNAME", &TDescEstiloGUI::fuente},
    {"*IMGNAME", &TDescEstiloGUI::imagen},
    {"*TOOLTIPFONTNAME", &TDescEstiloGUI::fuenteTooltip},
    {"*ANIMATEDBITMAPNAME", &TDescEstiloGUI::bitmapAnimado},
    {"*ESTILOCOMPLEMENTARIO", &TDescEstiloGUI::estiloComplementario},
};
// The file gives a sound as a name, but the field holds the number that CodigoSonidoGUI returns
// for it.
const TCampoEstilo<uint32_t TValoresEstiloGUI::*> kSonidos[] = {
    {"*SOUNDDOWN", &TValoresEstiloGUI::sonidoAbajo},
    {"*SOUNDUP", &TValoresEstiloGUI::sonidoArriba},
    {"*MUSIC", &TValoresEstiloGUI::musica},
};

// Keywords of screen and control blocks: a control knows the first ten.
enum EClaveElemento : int32_t {
    // Accepted inside a block without effect: the style of an element is the second word of its
    // header.
    CLAVE_ESTILO_ELEMENTO,
    CLAVE_RECT,
    CLAVE_NOMBRE,
    CLAVE_ID,
    CLAVE_FLAGS,
    CLAVE_GFLAGS,
    CLAVE_PARAMS,
    CLAVE_NTEX_X,
    CLAVE_NTEX_Y,
    CLAVE_TOOLTIP,
    CLAVE_PTO_SILUETA,
    CLAVE_NPTOS_SILUETA,
    CLAVE_PANTALLA_HIJA,
    CLAVE_CONTROL,
    CLAVE_INSTANCIA,
};
// Order matters: a control block registers only the first kNumClavesControl rows, so a keyword
// meant for controls must stay among them and a screen-only one after them.
const TPalabraClave kClavesElemento[] = {
    {CLAVE_ESTILO_ELEMENTO, "*ESTILO"}, {CLAVE_RECT, "*RECT"},
    {CLAVE_NOMBRE, "*NOMBRE"},          {CLAVE_ID, "*ID"},
    {CLAVE_FLAGS, "*FLAGS"},            {CLAVE_GFLAGS, "*GFLAGS"},
    {CLAVE_PARAMS, "*PARAMS"},          {CLAVE_NTEX_X, "*NTEX_X"},
    {CLAVE_NTEX_Y, "*NTEX_Y"},          {CLAVE_TOOLTIP, "*TOOLTIP"},
    {CLAVE_PTO_SILUETA, "*PTO_SILUETA"}, {CLAVE_NPTOS_SILUETA, "*NPTOS_SILUETA"},
    {CLAVE_PANTALLA_HIJA, "*PANTALLA"}, {CLAVE_CONTROL, "*CONTROL"},
    {CLAVE_INSTANCIA, "*INSTANCIA"},
};
constexpr int kNumClavesControl = 10;
// Must equal the number of rows in kClavesElemento: a larger value would read past the table, a
// smaller one would leave the last keywords unregistered.
constexpr int kNumClavesPantalla = 15;

template <class TCampo, size_t N>
void RegistrarGrupo(CLectorDatos& bloque, const TCampoEstilo<TCampo> (&tabla)[N], int32_t base) {
    for (size_t i = 0; i < N; i++) {
        // The id carries the row number: "*PADX" is row 2 of kEnteros, so it registers as 202 and
        // IndiceEnGrupo turns it back into 2.
        bloque.RegistrarPalabraClave(tabla[i].palabra, base + int32_t(i));
    }
}

// The index of the id in the group that starts at base; -1 when it is not one of its ids.
int32_t IndiceEnGrupo(int32_t id, int32_t base, size_t cuenta) {
    // With base 200 and four rows, 203 gives 3, while 204 and 199 give -1.
    return id >= base && id < base + int32_t(cuenta) ? id - base : -1;
}

bool Vacio(const char* texto) {
    return texto == nullptr || texto[0] == '\0';
}

// The next value of the record; false when the record has none left.
bool LeerPalabra(CLectorDatos& lector, char* salida, int tamano) {
    // The outcome is judged by the text and not by the call's result, so an empty value counts as
    // a missing one.
    lector.LeerToken(salida, tamano, false);
    return salida[0] != '\0';
}

// A value written in hexadecimal with a 0x prefix (either case), else in decimal.
bool LeerEnteroGUI(CLectorDatos& lector, int64_t* valor, bool hex) {
    char texto[kTamValorLector];
    if (!LeerPalabra(lector, texto, sizeof texto)) {
        return false;
    }
    // Reading the second character is valid because LeerPalabra refused empty words, so at worst
    // it is the terminator. A sign before the prefix defeats the test: "-0x10" is read in decimal
    // and stops at the x, giving 0.
    const bool prefijo = hex && (texto[1] == 'x' || texto[1] == 'X');
    *valor = std::strtoll(texto, nullptr, prefijo ? 16 : 10);
    return true;
}

bool LeerUint32(CLectorDatos& lector, uint32_t* valor, bool hex) {
    // Goes through 64 bits so that both 0xff202020 and -1 fit before the cut to 32 bits; -1
    // becomes 0xffffffff.
    int64_t leido = 0;
    if (!LeerEnteroGUI(lector, &leido, hex)) {
        return false;
    }
    *valor = uint32_t(uint64_t(leido));
    return true;
}

// Hexadecimal words keep their bit pattern: 0xffffffff reads as -1.
bool LeerInt32(CLectorDatos& lector, int32_t* valor, bool hex) {
    // Read as unsigned first, so a word with the top bit set keeps its bits instead of being
    // limited to the largest int32_t.
    uint32_t leido = 0;
    if (!LeerUint32(lector, &leido, hex)) {
        return false;
    }
    *valor = int32_t(leido);
    return true;
}

// Parsed in the C locale whatever the user's; text that is no number reads as 0.
bool LeerFloatGUI(CLectorDatos& lector, float* valor) {
    char texto[kTamValorLector];
    if (!LeerPalabra(lector, texto, sizeof texto)) {
        return false;
    }
    *valor = 0.0f;
    // On failure from_chars leaves the value untouched, so the zero stored before it is the
    // result. It takes no leading plus sign, so "+1.5" also reads as 0, and it stops at the first
    // character that does not fit, so "12abc" reads as 12.
    std::from_chars(texto, texto + std::strlen(texto), *valor);
    return true;
}

// A block of flag names or-ed into the word; names the table lacks are ignored. False when no
// block follows.
bool LeerBloqueFlags(CLectorDatos& lector, const TValorNombre* tabla, int cuenta,
                     uint32_t* flags) {
    char palabra[kTamTokenLector];
    if (LeerPalabra(lector, palabra, sizeof palabra)) {
        return false;
    }
    CLectorDatos bloque;
    if (bloque.AbrirBloque(&lector) != 0) {
        return false;
    }
    while (bloque.LeerToken(palabra, sizeof palabra, true)) {
        bool noEncontrado = true;
        const int valor = BuscarValorPorNombre(palabra, tabla, cuenta, &noEncontrado);
        // The separate flag decides and not the value, since a number alone could not tell a
        // missing name from a valid entry.
        if (!noEncontrado) {
            *flags |= uint32_t(valor);
        }
    }
    bloque.Cerrar(true);
    return true;
}

// Zeroed records carved from the pool; null when it has no memory.
template <class T>
T* NuevoEnPool(CPoolMemoria& pool, int32_t cuenta = 1) {
    // The size is computed in int, so callers must keep the count small; ReservarSilueta limits
    // its own to kMaxPuntosSilueta.
    void* memoria = pool.Reservar(int(sizeof(T)) * cuenta);
    if (memoria == nullptr) {
        return nullptr;
    }
    T* registros = static_cast<T*>(memoria);
    for (int32_t i = 0; i < cuenta; i++) {
        // Constructs each record in place so that its default member values apply, such as id -1
        // in an element. No matching destructor call is made, so T must not own anything that
        // needs one.
        new (&registros[i]) T();
    }
    return registros;
}

// Writes prefijo, at most as much of the name as leaves room for the suffix, and the suffix.
bool RutaConPrefijo(char* salida, const char* nombre, int tamano, const char* prefijo,
                    const char* sufijo) {
    // The extra 1 is the terminator. For "Fonts\\" and ".FNB" this is 6 + 4 + 1 = 11, so an output
    // of 11 is refused because not one character of the name would fit.
    const int fijos = int(std::strlen(prefijo) + std::strlen(sufijo)) + 1;
    if (tamano <= fijos) {
        return false;
    }
    // The precision cuts the name and never the suffix: with room for 16, "Arial_10" keeps 16 - 11
    // = 5 characters and gives "Fonts\Arial.FNB".
    std::snprintf(salida, size_t(tamano), "%s%.*s%s", prefijo, tamano - fijos, nombre, sufijo);
    return true;
}

bool RutaTalCual(char* salida, const char* nombre, int tamano) {
    if (tamano <= 1) {
        return false;
    }
    CopiarTextoCortado(salida, size_t(tamano), nombre);
    return true;
}

// Counts how deep screen creation runs, so that a screen holding an instance of itself stops.
class CProfundidad {
public:
    // Raising the counter here and lowering it in the destructor keeps it balanced on every early
    // return of CrearVentana.
    explicit CProfundidad(int32_t& contador) : contador(contador) { contador++; }
    ~CProfundidad() { contador--; }
    CProfundidad(const CProfundidad&) = delete;
    CProfundidad& operator=(const CProfundidad&) = delete;
    // The window being built is already counted, so 32 nested windows pass and the 33rd is
    // refused.
    bool Excedida() const { return contador > kMaxProfundidadElementos; }

private:
    int32_t& contador;
};

// The element's rectangle inside the parent, or inside the display without one.
void RectEn(const TDescElementoGUI& desc, const CVentanaGUI* padre, int32_t rect[4]) {
    // The size is taken anew for each build, so the same description can give different rectangles
    // under different parents or display sizes.
    int32_t ancho = 0, alto = 0;
    if (padre != nullptr) {
        ancho = padre->DarAncho();
        alto = padre->DarAlto();
    } else {
        DarServiciosGUI()->DarTamanoPantalla(&ancho, &alto);
    }
    CControlGUI::CalcularRect(desc.rect, ancho, alto, rect);
}

// Fills what windows and controls share. The tooltip is left alone here, and CrearControl sets it
// afterwards.
TDescControlGUI DescripcionControl(const TDescElementoGUI& desc, CVentanaGUI* padre,
                                   const int32_t rect[4]) {
    TDescControlGUI control;
    control.padre = padre;
    control.rect = rect;
    control.nombre = desc.nombre;
    control.id = desc.id;
    control.nombreEstilo = desc.estilo;
    control.texX = desc.texX;
    control.texY = desc.texY;
    return control;
}

void PonerSiluetaDe(const TDescElementoGUI& desc, CControlGUI* control) {
    if (desc.numPuntosSilueta > 0) {
        control->PonerSilueta(desc.silueta, desc.numPuntosSilueta);
    }
}

}  // namespace

int32_t CLectorGUI::Cargar(const char* nombre, CFabricaGUI* pantallasDadas,
                           CFabricaGUI* controlesDados) {
    // Runs before the file is opened, so the earlier content is gone even when the new load fails.
    End();
    (void)pool.Init(kTamBloquePool);  // always 0
    fabricaPantallas = pantallasDadas != nullptr ? pantallasDadas : DarFabricaPantallasGUI();
    fabricaControles = controlesDados != nullptr ? controlesDados : DarFabricaControles();
    cargado = true;
    if (LeerFichero(nombre, 0) != 0) {
        End();
        return 1;
    }
    return 0;
}

// The lists are emptied together with the pool because their entries point into it. The factories
// are only forgotten, not deleted: whoever passed them keeps ownership and must keep them alive
// while the reader is loaded, as CrearVentana and CrearControl use them.
void CLectorGUI::End() {
    estilos.Vaciar();
    pantallas.Vaciar();
    pool.Liberar();
    fabricaPantallas = nullptr;
    fabricaControles = nullptr;
    cargado = false;
}

int32_t CLectorGUI::LeerFichero(const char* nombre, int32_t profundidadInclude) {
    CLectorDatos lector;
    // The main file has depth 0, so includes may nest eight deep. The depth is tested before
    // opening, which ends a file that includes itself.
    if (profundidadInclude > kMaxProfundidadIncludeLayout || lector.Abrir(nombre, false) != 0) {
        return 1;
    }
    lector.PonerClavesSinMayusculas(true);
    lector.RegistrarPalabrasClave(kClavesFichero, int(std::size(kClavesFichero)));
    int32_t resultado = 0;
    int32_t id = kIdPalabraDesconocida;
    while (lector.SiguientePalabraClave(&id)) {
        if (id == CLAVE_INCLUDE) {
            resultado = LeerInclude(lector, profundidadInclude);
        } else if (id == CLAVE_ESTILO) {
            resultado = LeerEstilo(lector);
        } else if (id == CLAVE_PANTALLA) {
            // A top-level screen starts at depth 0, and only these enter the list that
            // BuscarPantalla searches; nested ones are reachable just through their parent.
            TDescElementoGUI* pantalla = LeerElemento(lector, true, 0);
            resultado = pantalla != nullptr && pantallas.Anyadir(pantalla) != nullptr ? 0 : 1;
        }
    }
    lector.Cerrar(false);
    return resultado;
}

int32_t CLectorGUI::LeerInclude(CLectorDatos& lector, int32_t profundidadInclude) {
    char fichero[kTamNombreRecursoGUI];
    if (!LeerPalabra(lector, fichero, sizeof fichero)) {
        return 1;
    }
    // The included file is read in full before the including one goes on, so its styles can serve
    // as *ESTILOBASE for the styles that come after the include.
    return LeerFichero(fichero, profundidadInclude + 1);
}

int32_t CLectorGUI::LeerEstilo(CLectorDatos& lector) {
    // A record abandoned after this point is not given back on its own; its memory stays in the
    // pool until End.
    auto* estilo = NuevoEnPool<TDescEstiloGUI>(pool);
    if (estilo == nullptr || !LeerCadena(lector, &estilo->nombre, kTamNombreRecursoGUI)) {
        return 1;
    }
    // Defaults go in before the block is read, so a value the block does not mention keeps its
    // default.
    estilo->valores = ValoresEstiloPorDefecto();
    CLectorDatos bloque;
    if (bloque.AbrirBloque(&lector) != 0) {
        return 1;
    }
    bloque.RegistrarPalabrasClave(kClavesEstilo, int(std::size(kClavesEstilo)));
    RegistrarGrupo(bloque, kColores, BASE_COLORES);
    RegistrarGrupo(bloque, kEnteros, BASE_ENTEROS);
    RegistrarGrupo(bloque, kFloats, BASE_FLOATS);
    RegistrarGrupo(bloque, kNombres, BASE_NOMBRES);
    RegistrarGrupo(bloque, kSonidos, BASE_SONIDOS);
    bool completo = true;
    int32_t id = kIdPalabraDesconocida;
    // The first value that fails stops the block, and the style is then left out of the list.
    while (completo && bloque.SiguientePalabraClave(&id)) {
        completo = LeerValorEstilo(bloque, id, estilo);
    }
    bloque.Cerrar(true);
    // A style with a value that cannot be read is dropped without failing the file.
    if (completo && estilos.Anyadir(estilo) == nullptr) {
        return 1;
    }
    return 0;
}

// Tries the groups first, using the id to find the table row and its member pointer, then the
// single keywords. False means the value was missing or unusable.
bool CLectorGUI::LeerValorEstilo(CLectorDatos& bloque, int32_t id, TDescEstiloGUI* estilo) {
    TValoresEstiloGUI& valores = estilo->valores;
    if (const int32_t i = IndiceEnGrupo(id, BASE_COLORES, std::size(kColores)); i >= 0) {
        return LeerUint32(bloque, &(valores.*kColores[i].campo), true);
    }
    if (const int32_t i = IndiceEnGrupo(id, BASE_ENTEROS, std::size(kEnteros)); i >= 0) {
        return LeerInt32(bloque, &(valores.*kEnteros[i].campo), true);
    }
    if (const int32_t i = IndiceEnGrupo(id, BASE_FLOATS, std::size(kFloats)); i >= 0) {
        return LeerFloatGUI(bloque, &(valores.*kFloats[i].campo));
    }
    if (const int32_t i = IndiceEnGrupo(id, BASE_NOMBRES, std::size(kNombres)); i >= 0) {
        return LeerCadena(bloque, &(estilo->*kNombres[i].campo), kTamNombreRecursoGUI);
    }
    if (const int32_t i = IndiceEnGrupo(id, BASE_SONIDOS, std::size(kSonidos)); i >= 0) {
        char nombre[kTamNombreRecursoGUI];
        if (!LeerPalabra(bloque, nombre, sizeof nombre)) {
            return false;
        }
        valores.*kSonidos[i].campo = CodigoSonidoGUI(nombre);
        return true;
    }
    switch (id) {
        case CLAVE_ESTILOBASE: {
            char nombre[kTamNombreRecursoGUI];
            TDescEstiloGUI base;
            // Only styles already in the list can be found, so a base must come earlier in the
            // load and a style cannot be based on itself. An unknown base drops the derived style.
            if (!LeerPalabra(bloque, nombre, sizeof nombre) || DarDescEstilo(&base, nombre) != 0) {
                return false;
            }
            // The copy replaces the whole record, so the style's own name is put back first.
            // Values read before *ESTILOBASE in the same block are lost, which makes it the
            // keyword to write first.
            base.nombre = estilo->nombre;
            *estilo = base;
            return true;
        }
        case CLAVE_FLAGS_ESTILO:
            // Names are or-ed into the flags already there, so a derived style can add to the
            // flags of its base but not clear them.
            return LeerBloqueFlags(bloque, kNombresFlagsEstilo, kNumNombresFlagsEstilo,
                                   &valores.flags);
        case CLAVE_MARCOTEXTO:
            // Every number of the frame is required and read in decimal; a short list fails the
            // style.
            for (int32_t& valor : valores.marcoTexto) {
                if (!LeerInt32(bloque, &valor, false)) {
                    return false;
                }
            }
            return true;
        default:
            return true;
    }
}

// Reads the two header words, type and style, then the block. Nested elements come back here
// through LeerValorElemento with a depth one higher, and a null from any of them makes its parent
// null too, up to the top-level screen.
TDescElementoGUI* CLectorGUI::LeerElemento(CLectorDatos& lector, bool pantalla,
                                           int32_t profundidad) {
    auto* elemento = NuevoEnPool<TDescElementoGUI>(pool);
    if (elemento == nullptr || profundidad > kMaxProfundidadElementos ||
        !LeerCadena(lector, &elemento->tipo, kTamNombreRecursoGUI) ||
        !LeerCadena(lector, &elemento->estilo, kTamNombreRecursoGUI)) {
        return nullptr;
    }
    // Set before the block because *FLAGS and *GFLAGS only add bits. A screen therefore always
    // keeps F_PANTALLA, on which CrearHijo relies.
    elemento->flags = pantalla ? kFlagsInicialesPantalla : kFlagsInicialesControl;
    CLectorDatos bloque;
    if (bloque.AbrirBloque(&lector) != 0) {
        return nullptr;
    }
    bloque.RegistrarPalabrasClave(kClavesElemento, pantalla ? kNumClavesPantalla
                                                            : kNumClavesControl);
    // The number of children is unknown until the block ends, so they gather in this temporary
    // list and GuardarHijos then copies the pointers to a pool array of the exact size.
    CLista<TDescElementoGUI*> hijos;
    bool completo = true;
    int32_t id = kIdPalabraDesconocida;
    while (completo && bloque.SiguientePalabraClave(&id)) {
        completo = LeerValorElemento(bloque, id, elemento, hijos, profundidad);
    }
    bloque.Cerrar(true);
    return completo && GuardarHijos(hijos, elemento) ? elemento : nullptr;
}

TDescElementoGUI* CLectorGUI::LeerInstancia(CLectorDatos& lector) {
    auto* instancia = NuevoEnPool<TDescElementoGUI>(pool);
    if (instancia == nullptr || !LeerCadena(lector, &instancia->nombre, kTamNombreRecursoGUI)) {
        return nullptr;
    }
    // An instance has only a name; its type, rectangle and flags come from the named screen when
    // the tree is built. The name is not looked up here, so that screen may appear later in the
    // load.
    instancia->instancia = true;
    return instancia;
}

bool CLectorGUI::LeerValorElemento(CLectorDatos& bloque, int32_t id, TDescElementoGUI* elemento,
                                   CLista<TDescElementoGUI*>& hijos, int32_t profundidad) {
    TDescElementoGUI* hijo = nullptr;
    switch (id) {
        case CLAVE_RECT: return LeerRect(bloque, elemento);
        case CLAVE_NOMBRE: return LeerCadena(bloque, &elemento->nombre, kTamNombreRecursoGUI);
        case CLAVE_ID: return LeerInt32(bloque, &elemento->id, false);
        case CLAVE_FLAGS: {
            uint32_t flags = 0;
            const bool leido = LeerUint32(bloque, &flags, true);
            // The bits are added and not assigned, so *FLAGS and *GFLAGS can appear together in
            // either order.
            elemento->flags |= flags;
            return leido;
        }
        case CLAVE_GFLAGS:
            return LeerBloqueFlags(bloque, kNombresFlagsGUI, kNumNombresFlagsGUI,
                                   &elemento->flags);
        case CLAVE_PARAMS: return LeerCadena(bloque, &elemento->parametros, kTamTextoLayout);
        case CLAVE_NTEX_X: return LeerInt32(bloque, &elemento->texX, false);
        case CLAVE_NTEX_Y: return LeerInt32(bloque, &elemento->texY, false);
        // The tooltip is optional even when its keyword is present: a missing text leaves the
        // element valid.
        case CLAVE_TOOLTIP:
            (void)LeerCadena(bloque, &elemento->tooltip, kTamTextoLayout);
            return true;
        case CLAVE_PTO_SILUETA: LeerPuntoSilueta(bloque, elemento); return true;
        case CLAVE_NPTOS_SILUETA: ReservarSilueta(bloque, elemento); return true;
        case CLAVE_PANTALLA_HIJA: hijo = LeerElemento(bloque, true, profundidad + 1); break;
        case CLAVE_CONTROL: hijo = LeerElemento(bloque, false, profundidad + 1); break;
        case CLAVE_INSTANCIA: hijo = LeerInstancia(bloque); break;
        default: return true;  // "*ESTILO" and unknown keywords
    }
    // Reached only by the three keywords that make a child. A child that failed, or could not be
    // listed, fails this element.
    return hijo != nullptr && hijos.Anyadir(hijo) != nullptr;
}

bool CLectorGUI::LeerRect(CLectorDatos& bloque, TDescElementoGUI* elemento) {
    // All four positions are required; one that is missing or that LeerPosicion rejects fails the
    // element.
    for (TPosicionGUI& posicion : elemento->rect) {
        char texto[kTamValorLector];
        if (!LeerPalabra(bloque, texto, sizeof texto) ||
            !CControlGUI::LeerPosicion(texto, &posicion)) {
            return false;
        }
    }
    return true;
}

// Must come before the points in the file, since LeerPuntoSilueta keeps only indices below the
// count set here. A second count starts a new array and drops the points stored so far.
void CLectorGUI::ReservarSilueta(CLectorDatos& bloque, TDescElementoGUI* elemento) {
    int cuenta = 0;
    bloque.LeerEntero(&cuenta, 0);
    if (cuenta < 0 || cuenta > kMaxPuntosSilueta) {
        // Out-of-range counts are limited instead of failing the element: -5 becomes 0 and 300
        // becomes 256.
        cuenta = cuenta < 0 ? 0 : kMaxPuntosSilueta;
    }
    elemento->silueta = cuenta > 0 ? NuevoEnPool<TVector2D>(pool, cuenta) : nullptr;
    // Depends on the array and not on the requested count, so when the pool has no memory the
    // outline is simply empty.
    elemento->numPuntosSilueta = elemento->silueta != nullptr ? cuenta : 0;
}

void CLectorGUI::LeerPuntoSilueta(CLectorDatos& bloque, TDescElementoGUI* elemento) {
    // Starting at -1 means that a record without a usable index matches no point.
    int indice = -1;
    float punto[2] = {};
    bloque.LeerEntero(&indice, -1);
    bloque.LeerVector2(punto);
    // Only points the count reserved are kept: any other index is an error of the file.
    if (indice >= 0 && indice < elemento->numPuntosSilueta) {
        elemento->silueta[indice] = {punto[0], punto[1]};
    }
}

bool CLectorGUI::GuardarHijos(CLista<TDescElementoGUI*>& hijos, TDescElementoGUI* elemento) {
    const int32_t cuenta = hijos.DarNumElementos();
    if (cuenta == 0) {
        return true;
    }
    // An array of pointers only: the child records already live in the pool and are not copied.
    elemento->hijos = NuevoEnPool<TDescElementoGUI*>(pool, cuenta);
    if (elemento->hijos == nullptr) {
        return false;
    }
    int32_t i = 0;
    for (auto* nodo = hijos.DarCabeza(); nodo != nullptr; nodo = nodo->siguiente) {
        elemento->hijos[i++] = nodo->elemento;
    }
    // Set once the array is full, so numHijos never promises entries that hijos lacks.
    elemento->numHijos = cuenta;
    return true;
}

// The word is read into a local buffer and duplicated at its real length, so a short text does not
// take the full limit in the pool. A missing word leaves the destination as it was, while a failed
// duplicate sets it to null.
bool CLectorGUI::LeerCadena(CLectorDatos& lector, const char** destino, int tamano) {
    char texto[kTamTextoLayout];
    if (!LeerPalabra(lector, texto, std::min(tamano, kTamTextoLayout))) {
        return false;
    }
    *destino = pool.DuplicarTexto(texto);
    return *destino != nullptr;
}

const TDescElementoGUI* CLectorGUI::BuscarPantalla(const char* nombre) const {
    for (auto* nodo = pantallas.DarCabeza(); nodo != nullptr; nodo = nodo->siguiente) {
        const TDescElementoGUI* pantalla = nodo->elemento;
        // A top-level screen without *NOMBRE is kept in the list but can never be found by name.
        if (!Vacio(pantalla->nombre) && CompararSinMayusculas(pantalla->nombre, nombre) == 0) {
            return pantalla;
        }
    }
    return nullptr;
}

// When names repeat, the earliest style wins. The copy is shallow: its texts still point into the
// pool and end with it. The output is left untouched when nothing matches.
int32_t CLectorGUI::DarDescEstilo(TDescEstiloGUI* salida, const char* nombre) const {
    for (auto* nodo = estilos.DarCabeza(); nodo != nullptr; nodo = nodo->siguiente) {
        if (CompararSinMayusculas(nodo->elemento->nombre, nombre) == 0) {
            *salida = *nodo->elemento;
            return 0;
        }
    }
    return 1;
}

bool CLectorGUI::RutaFuente(char* salida, const char* nombre, int tamano) const {
    if (salida == nullptr || nombre == nullptr) {
        return false;
    }
    // A backslash or a dot marks the name as a file already: "Arial_10" becomes
    // "Fonts\Arial_10.FNB", while "Arial_10.FNB" is copied as it is, without the folder.
    if (std::strchr(nombre, '\\') == nullptr && std::strchr(nombre, '.') == nullptr) {
        return RutaConPrefijo(salida, nombre, tamano, "Fonts\\", ".FNB");
    }
    return RutaTalCual(salida, nombre, tamano);
}

bool CLectorGUI::RutaImagen(char* salida, const char* nombre, int tamano) const {
    if (salida == nullptr || nombre == nullptr) {
        return false;
    }
    // Unlike fonts, a dot does not count as a path here and no extension is added: "fondo.bmp"
    // becomes "Imagenes\fondo.bmp".
    if (std::strchr(nombre, '\\') == nullptr) {
        return RutaConPrefijo(salida, nombre, tamano, "Imagenes\\", "");
    }
    return RutaTalCual(salida, nombre, tamano);
}

bool CLectorGUI::RutaTextura(char* salida, const char* nombre, int tamano) const {
    // Calls the virtual method, so a derived class that overrides RutaImagen changes textures and
    // animated bitmaps as well.
    return RutaImagen(salida, nombre, tamano);
}

bool CLectorGUI::RutaBitmapAnimado(char* salida, const char* nombre, int tamano) const {
    return RutaImagen(salida, nombre, tamano);
}

// Serves both outside callers and CrearHijo, so an override also sees each instance inside a
// screen.
CVentanaGUI* CLectorGUI::CrearPantalla(CGestorPantallas* gestor, const char* nombre,
                                       CVentanaGUI* padre) {
    const TDescElementoGUI* pantalla = BuscarPantalla(nombre);
    return pantalla != nullptr ? CrearVentana(*pantalla, gestor, padre) : nullptr;
}

CVentanaGUI* CLectorGUI::CrearVentana(const TDescElementoGUI& desc, CGestorPantallas* gestor,
                                      CVentanaGUI* padre) {
    // Only the outermost window resets the count. Nested screens and instances add to the same
    // total, so the limit covers the whole tree and not each screen.
    if (profundidadCreacion == 0) {
        elementosCreados = 0;
    }
    CProfundidad profundidad(profundidadCreacion);
    // Depth alone would not be enough: a screen with two instances of itself doubles at each
    // level, so the element count stops it long before level 32. Both limits return null before
    // any child is tried.
    if (profundidad.Excedida() || !ContarElemento() || fabricaPantallas == nullptr ||
        Vacio(desc.tipo)) {
        return nullptr;
    }
    CControlGUI* creado = fabricaPantallas->Crear(desc.tipo);
    auto* ventana = dynamic_cast<CVentanaGUI*>(creado);
    // Covers an unknown type as well as an object that is not a window; the latter is deleted here
    // because nothing else has taken it, and deleting null does nothing.
    if (ventana == nullptr) {
        delete creado;
        return nullptr;
    }
    int32_t rect[4];
    RectEn(desc, padre, rect);
    // Comes before the children because RectEn asks this window for its width and height when it
    // places them.
    if (ventana->Init(gestor, DescripcionControl(desc, padre, rect), desc.flags,
                      desc.parametros) != 0) {
        delete ventana;
        return nullptr;
    }
    PonerSiluetaDe(desc, ventana);
    for (int32_t i = 0; i < desc.numHijos; i++) {
        // A child that cannot be made is skipped and its siblings are still built, so a window can
        // come out with fewer children than its description.
        if (CControlGUI* hijo = CrearHijo(*desc.hijos[i], ventana)) {
            ventana->AnyadirHijo(hijo);
        }
    }
    // Called once after the last child is added, even when there are none.
    ventana->HijosCreados();
    return ventana;
}

CControlGUI* CLectorGUI::CrearHijo(const TDescElementoGUI& desc, CVentanaGUI* ventana) {
    // Must be tested first: an instance has no type and no flags, so it would otherwise reach
    // CrearControl and give null.
    if (desc.instancia) {
        return CrearPantalla(nullptr, desc.nombre, ventana);
    }
    // The flag decides and not the keyword, so a *CONTROL whose *FLAGS includes the F_PANTALLA bit
    // is made by the screen factory. The manager is null because the window belongs to a parent.
    if ((desc.flags & F_PANTALLA) != 0) {
        return CrearVentana(desc, nullptr, ventana);
    }
    return CrearControl(desc, ventana);
}

CControlGUI* CLectorGUI::CrearControl(const TDescElementoGUI& desc, CVentanaGUI* ventana) {
    // Controls share the element count with windows, so 4096 is the total of both; the attempt is
    // counted even when the control then fails.
    if (!ContarElemento() || fabricaControles == nullptr || Vacio(desc.tipo)) {
        return nullptr;
    }
    CControlGUI* control = fabricaControles->Crear(desc.tipo);
    if (control == nullptr) {
        return nullptr;
    }
    int32_t rect[4];
    RectEn(desc, ventana, rect);
    TDescControlGUI descripcion = DescripcionControl(desc, ventana, rect);
    // A text key gives the localised text; any other text is shown as written.
    descripcion.tooltip = Vacio(desc.tooltip) ? nullptr : DarTexto(desc.tooltip);
    // A control that fails to initialise has not been added to the window yet, so it is deleted
    // here and CrearVentana skips it.
    if (control->Init(descripcion, desc.flags, desc.parametros) != 0) {
        delete control;
        return nullptr;
    }
    control->PonerRetardoTooltip(kRetardoTooltipLayout);
    PonerSiluetaDe(desc, control);
    return control;
}
