#pragma once
// The reader of .GUI layout files. A file describes styles and screens with their controls; the
// reader keeps those descriptions in memory and builds a live window tree of a named screen as
// often as asked, through a screen factory and a control factory that turn type words into
// objects. The resource manager asks it for style descriptions and for the files of fonts and
// pictures.
//
//     *ESTILO "Boton" { *CLRBACK 0xff202020 *FONTNAME "Arial_10" *FLAGS { F_TEXTCENTER } }
//     *PANTALLA DIALOGO "Boton"
//     {
//         *NOMBRE "Menu" *RECT ^0 ^0 320 %50
//         *CONTROL PUSHBUTTON "Boton" { *NOMBRE "Aceptar" *RECT 10 >40 100 30 *GFLAGS { ST_NORMAL } }
//         *INSTANCIA "Pie"
//     }
#include <cstdint>

#include "base/Lista.h"
#include "base/PoolMemoria.h"
#include "base/Vector2D.h"
#include "gui/ControlGUI.h"
#include "gui/EstiloGUI.h"

class CFabricaGUI;
class CGestorPantallas;
class CLectorDatos;
class CVentanaGUI;

// A style as a file describes it; absent names are null.
struct TDescEstiloGUI {
    const char* nombre = nullptr;
    TValoresEstiloGUI valores;
    const char* textura = nullptr;
    const char* fuente = nullptr;
    const char* imagen = nullptr;
    const char* fuenteTooltip = nullptr;
    const char* bitmapAnimado = nullptr;
    const char* estiloComplementario = nullptr;
};

// A screen, nested screen, control or instance as a file describes it; texts are null when absent.
struct TDescElementoGUI {
    const char* nombre = nullptr;
    int32_t id = -1;
    const char* tipo = nullptr;
    const char* estilo = nullptr;
    const char* parametros = nullptr;
    TPosicionGUI rect[4] = {};
    int32_t texX = 0;
    int32_t texY = 0;
    const char* tooltip = nullptr;  // a text key or the text itself
    uint32_t flags = 0;
    TVector2D* silueta = nullptr;
    int32_t numPuntosSilueta = 0;
    bool instancia = false;  // a copy of the top-level screen of its name
    int32_t numHijos = 0;
    TDescElementoGUI** hijos = nullptr;  // in file order
};

// The flag words elements start from: screens are tab stops in the normal state.
constexpr uint32_t kFlagsInicialesPantalla = F_PANTALLA | F_TABSTOP | ST_NORMAL;
constexpr uint32_t kFlagsInicialesControl = 0;
// The tooltip delay of every control a layout makes.
constexpr int32_t kRetardoTooltipLayout = 20;
// Bounds that keep a hostile file from exhausting the stack or memory.
constexpr int32_t kMaxPuntosSilueta = 256;
constexpr int32_t kMaxProfundidadIncludeLayout = 8;
constexpr int32_t kMaxProfundidadElementos = 32;
// Windows and controls one screen may hold: a screen with two instances of itself would double at
// every level.
constexpr int32_t kMaxElementosPantalla = 4096;
// Room of a parameter or tooltip text.
constexpr int kTamTextoLayout = 1024;

class CLectorGUI {
public:
    CLectorGUI() = default;
    virtual ~CLectorGUI() { End(); }
    CLectorGUI(const CLectorGUI&) = delete;
    CLectorGUI& operator=(const CLectorGUI&) = delete;

    // Reads the file, replacing what an earlier load read; the generic factories stand in for
    // those not given. 0, or 1 with the reader left empty.
    [[nodiscard]] int32_t Cargar(const char* nombre, CFabricaGUI* fabricaPantallas,
                                 CFabricaGUI* fabricaControles);
    // Frees every description; the reader is empty again.
    void End();
    bool EstaCargado() const { return cargado; }

    // A new window tree of the first top-level screen of that name (letter case aside), inside
    // the parent (null: a root screen of the manager, measured against the display); null when
    // there is none or it cannot be made. The caller adds or pushes it.
    virtual CVentanaGUI* CrearPantalla(CGestorPantallas* gestor, const char* nombre,
                                       CVentanaGUI* padre);
    // The files of a resource name, cut to the output's size. False when nothing fits.
    virtual bool RutaFuente(char* salida, const char* nombre, int tamano) const;
    virtual bool RutaImagen(char* salida, const char* nombre, int tamano) const;
    virtual bool RutaTextura(char* salida, const char* nombre, int tamano) const;
    virtual bool RutaBitmapAnimado(char* salida, const char* nombre, int tamano) const;
    // The first style of that name (letter case aside): 0 with it copied, 1 when there is none.
    virtual int32_t DarDescEstilo(TDescEstiloGUI* salida, const char* nombre) const;

    int32_t DarNumEstilos() const { return estilos.DarNumElementos(); }
    int32_t DarNumPantallas() const { return pantallas.DarNumElementos(); }
    // The descriptions in file order.
    const CLista<TDescEstiloGUI*>& DarEstilos() const { return estilos; }
    const CLista<TDescElementoGUI*>& DarPantallas() const { return pantallas; }
    // The first top-level screen description of that name; null when none.
    const TDescElementoGUI* BuscarPantalla(const char* nombre) const;

private:
    // Reads one file at this point of the load; 0, or 1.
    [[nodiscard]] int32_t LeerFichero(const char* nombre, int32_t profundidadInclude);
    [[nodiscard]] int32_t LeerInclude(CLectorDatos& lector, int32_t profundidadInclude);
    [[nodiscard]] int32_t LeerEstilo(CLectorDatos& lector);
    // One value of a style block; false ends the style.
    bool LeerValorEstilo(CLectorDatos& bloque, int32_t id, TDescEstiloGUI* estilo);
    // The header and block of a screen or control; null when the record fails.
    TDescElementoGUI* LeerElemento(CLectorDatos& lector, bool pantalla, int32_t profundidad);
    TDescElementoGUI* LeerInstancia(CLectorDatos& lector);
    // One keyword of an element block; false fails the element.
    bool LeerValorElemento(CLectorDatos& bloque, int32_t id, TDescElementoGUI* elemento,
                           CLista<TDescElementoGUI*>& hijos, int32_t profundidad);
    bool LeerRect(CLectorDatos& bloque, TDescElementoGUI* elemento);
    void LeerPuntoSilueta(CLectorDatos& bloque, TDescElementoGUI* elemento);
    void ReservarSilueta(CLectorDatos& bloque, TDescElementoGUI* elemento);
    // The children read, moved into the pool.
    bool GuardarHijos(CLista<TDescElementoGUI*>& hijos, TDescElementoGUI* elemento);
    // A word of the file copied into the pool; false when it is missing.
    bool LeerCadena(CLectorDatos& lector, const char** destino, int tamano);

    // Builds the window of a screen description; null when it cannot.
    CVentanaGUI* CrearVentana(const TDescElementoGUI& desc, CGestorPantallas* gestor,
                              CVentanaGUI* padre);
    // One child of a window being built; null when it cannot be made.
    CControlGUI* CrearHijo(const TDescElementoGUI& desc, CVentanaGUI* ventana);
    CControlGUI* CrearControl(const TDescElementoGUI& desc, CVentanaGUI* ventana);
    // Counts one more element of the screen being built; false past the bound.
    bool ContarElemento() { return ++elementosCreados <= kMaxElementosPantalla; }

    bool cargado = false;
    CLista<TDescEstiloGUI*> estilos;
    CLista<TDescElementoGUI*> pantallas;
    CPoolMemoria pool;
    CFabricaGUI* fabricaPantallas = nullptr;
    CFabricaGUI* fabricaControles = nullptr;
    // How many windows are being built one inside the other right now, and how many elements
    // the screen being built has so far.
    int32_t profundidadCreacion = 0;
    int32_t elementosCreados = 0;
};
