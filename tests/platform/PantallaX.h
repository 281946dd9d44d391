#pragma once
// What the user sees, read back through the X server as a screenshot tool reads it: top-level
// windows found by their title, and the screen's pixels over a window's area. A GL read-back only
// shows what the program drew into its own buffers; this shows what reached the display.
//
// Xlib is loaded at run time, as the platform layer loads it, so no test has to link it.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace prueba {

// Pixels of a screen area, 0xRRGGBB, row by row from the top left.
struct TCapturaX {
    int ancho = 0;
    int alto = 0;
    std::vector<uint32_t> pixeles;

    uint32_t Pixel(int x, int y) const { return pixeles[size_t(y) * size_t(ancho) + size_t(x)]; }
    // How many pixels the test accepts.
    template <typename Condicion>
    int Contar(Condicion condicion) const {
        return int(std::count_if(pixeles.begin(), pixeles.end(), condicion));
    }
};

inline int Rojo(uint32_t pixel) { return int((pixel >> 16) & 0xFF); }
inline int Verde(uint32_t pixel) { return int((pixel >> 8) & 0xFF); }
inline int Azul(uint32_t pixel) { return int(pixel & 0xFF); }

class PantallaX {
public:
    // The display by name (":90"); null is $DISPLAY. Abierta() tells whether it answered.
    explicit PantallaX(const char* nombre = nullptr) {
        xlib_ = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        if (xlib_ == nullptr || !Cargar()) return;
        display_ = f_.openDisplay(nombre);
        // A window that goes away between two requests is an answer, not a reason to exit.
        if (display_ != nullptr) f_.setErrorHandler(AnotarError);
    }
    ~PantallaX() {
        if (display_ != nullptr) f_.closeDisplay(display_);
        if (xlib_ != nullptr) dlclose(xlib_);
    }
    PantallaX(const PantallaX&) = delete;
    PantallaX& operator=(const PantallaX&) = delete;

    bool Abierta() const { return display_ != nullptr; }

    // The first mapped top-level window (or a child of one, as window managers wrap them) whose
    // title is the name; 0 when there is none.
    Window BuscarVentana(const std::string& titulo) const {
        if (display_ == nullptr) return 0;
        return Buscar(f_.defaultRootWindow(display_), titulo, 2);
    }

    // The screen over the window's area, clipped to the screen; false (and an empty capture) when
    // the window is gone, unmapped or wholly off the screen. A capture of the size of the one it
    // replaces reuses its memory: tests capture many times a second while they wait.
    bool Capturar(Window ventana, TCapturaX& captura) const {
        if (!CapturarEn(ventana, captura)) {
            captura.ancho = 0;
            captura.alto = 0;
            captura.pixeles.clear();
            return false;
        }
        return true;
    }

    // The window's place on the screen (its client area's top left) and size.
    bool Geometria(Window ventana, int& x, int& y, int& ancho, int& alto) const {
        XWindowAttributes atributos{};
        Window hija = 0;
        if (display_ == nullptr || !Atributos(ventana, atributos) ||
            !f_.translateCoordinates(display_, ventana, f_.defaultRootWindow(display_), 0, 0, &x,
                                     &y, &hija))
            return false;
        ancho = atributos.width;
        alto = atributos.height;
        return true;
    }

    // Asks the window to close as a window manager's close button does: the WM_DELETE_WINDOW
    // message of the WM_PROTOCOLS its owner takes part in.
    bool PedirCierre(Window ventana) const {
        if (display_ == nullptr) return false;
        XEvent evento{};
        evento.xclient.type = ClientMessage;
        evento.xclient.window = ventana;
        evento.xclient.message_type = f_.internAtom(display_, "WM_PROTOCOLS", False);
        evento.xclient.format = 32;
        evento.xclient.data.l[0] = long(f_.internAtom(display_, "WM_DELETE_WINDOW", False));
        evento.xclient.data.l[1] = CurrentTime;
        const bool enviado = f_.sendEvent(display_, ventana, False, NoEventMask, &evento) != 0;
        f_.sync(display_, False);
        return enviado;
    }

    // A key pressed and let go over the window, as the keyboard sends it once the window has the
    // input focus, which it is given first.
    bool PulsarTecla(Window ventana, KeySym tecla) const {
        const bool abajo = Tecla(ventana, tecla, true);
        return Tecla(ventana, tecla, false) && abajo;
    }

    // A key pressed (abajo) or let go over the window, which is given the input focus first: a
    // key pressed stays held until it is let go.
    bool Tecla(Window ventana, KeySym tecla, bool abajo) const {
        if (display_ == nullptr) return false;
        f_.setInputFocus(display_, ventana, RevertToParent, CurrentTime);
        XEvent evento{};
        evento.xkey.type = abajo ? KeyPress : KeyRelease;
        evento.xkey.display = display_;
        evento.xkey.window = ventana;
        evento.xkey.root = f_.defaultRootWindow(display_);
        evento.xkey.time = CurrentTime;
        evento.xkey.same_screen = True;
        evento.xkey.keycode = f_.keysymToKeycode(display_, tecla);
        const long mascara = abajo ? KeyPressMask : KeyReleaseMask;
        const bool enviado = f_.sendEvent(display_, ventana, True, mascara, &evento) != 0;
        f_.sync(display_, False);
        return enviado;
    }

    // Moves the pointer to a point of the window, as another program moves it (a test driver, a
    // remote desktop): a warp, which no input device's own motion comes with.
    bool MoverPuntero(Window ventana, int x, int y) const {
        if (display_ == nullptr) return false;
        f_.warpPointer(display_, 0, ventana, 0, 0, 0, 0, x, y);
        f_.sync(display_, False);
        return true;
    }

    // A mouse button (1 left, 2 middle, 3 right) pressed and let go at a point of the window: the
    // pointer is moved there first, then the two button events are sent as the server sends them.
    bool Clic(Window ventana, int x, int y, unsigned boton) const {
        if (!MoverPuntero(ventana, x, y)) return false;
        bool enviado = true;
        for (const int tipo : {ButtonPress, ButtonRelease}) {
            XEvent evento{};
            evento.xbutton.type = tipo;
            evento.xbutton.display = display_;
            evento.xbutton.window = ventana;
            evento.xbutton.root = f_.defaultRootWindow(display_);
            evento.xbutton.time = CurrentTime;
            evento.xbutton.x = x;
            evento.xbutton.y = y;
            evento.xbutton.button = boton;
            // The release carries the button's own mask, as the server's does.
            evento.xbutton.state = tipo == ButtonRelease ? Button1Mask << (boton - 1) : 0;
            evento.xbutton.same_screen = True;
            const long mascara = tipo == ButtonPress ? ButtonPressMask : ButtonReleaseMask;
            enviado = f_.sendEvent(display_, ventana, True, mascara, &evento) != 0 && enviado;
            f_.sync(display_, False);
        }
        return enviado;
    }

    // The screen's size.
    bool TamanoPantalla(int& ancho, int& alto) const {
        XWindowAttributes pantalla{};
        if (display_ == nullptr || !Atributos(f_.defaultRootWindow(display_), pantalla))
            return false;
        ancho = pantalla.width;
        alto = pantalla.height;
        return true;
    }

private:
    struct TFunciones {
        Display* (*openDisplay)(const char*) = nullptr;
        int (*closeDisplay)(Display*) = nullptr;
        Window (*defaultRootWindow)(Display*) = nullptr;
        XErrorHandler (*setErrorHandler)(XErrorHandler) = nullptr;
        int (*sync)(Display*, Bool) = nullptr;
        Status (*queryTree)(Display*, Window, Window*, Window*, Window**, unsigned*) = nullptr;
        Status (*getWMName)(Display*, Window, XTextProperty*) = nullptr;
        int (*free)(void*) = nullptr;
        Status (*getWindowAttributes)(Display*, Window, XWindowAttributes*) = nullptr;
        Bool (*translateCoordinates)(Display*, Window, Window, int, int, int*, int*,
                                     Window*) = nullptr;
        XImage* (*getImage)(Display*, Drawable, int, int, unsigned, unsigned, unsigned long,
                            int) = nullptr;
        Atom (*internAtom)(Display*, const char*, Bool) = nullptr;
        Status (*sendEvent)(Display*, Window, Bool, long, XEvent*) = nullptr;
        int (*setInputFocus)(Display*, Window, int, Time) = nullptr;
        KeyCode (*keysymToKeycode)(Display*, KeySym) = nullptr;
        int (*warpPointer)(Display*, Window, Window, int, int, unsigned, unsigned, int,
                           int) = nullptr;
    };

    template <typename Funcion>
    bool Simbolo(Funcion& funcion, const char* nombre) {
        funcion = reinterpret_cast<Funcion>(dlsym(xlib_, nombre));
        return funcion != nullptr;
    }

    bool Cargar() {
        return Simbolo(f_.openDisplay, "XOpenDisplay") &&
               Simbolo(f_.closeDisplay, "XCloseDisplay") &&
               Simbolo(f_.defaultRootWindow, "XDefaultRootWindow") &&
               Simbolo(f_.setErrorHandler, "XSetErrorHandler") && Simbolo(f_.sync, "XSync") &&
               Simbolo(f_.queryTree, "XQueryTree") && Simbolo(f_.getWMName, "XGetWMName") &&
               Simbolo(f_.free, "XFree") &&
               Simbolo(f_.getWindowAttributes, "XGetWindowAttributes") &&
               Simbolo(f_.translateCoordinates, "XTranslateCoordinates") &&
               Simbolo(f_.getImage, "XGetImage") && Simbolo(f_.internAtom, "XInternAtom") &&
               Simbolo(f_.sendEvent, "XSendEvent") &&
               Simbolo(f_.setInputFocus, "XSetInputFocus") &&
               Simbolo(f_.keysymToKeycode, "XKeysymToKeycode") &&
               Simbolo(f_.warpPointer, "XWarpPointer");
    }

    static int AnotarError(Display*, XErrorEvent*) { return 0; }

    bool Atributos(Window ventana, XWindowAttributes& atributos) const {
        return f_.getWindowAttributes(display_, ventana, &atributos) != 0;
    }

    // The title's bytes, whatever its encoding says: SDL's own message box names its window in
    // UTF-8, which XFetchName does not read.
    bool Titulada(Window ventana, const std::string& titulo) const {
        XTextProperty nombre{};
        if (f_.getWMName(display_, ventana, &nombre) == 0 || nombre.value == nullptr) return false;
        const bool igual = nombre.format == 8 &&
                           titulo == std::string(reinterpret_cast<const char*>(nombre.value),
                                                 nombre.nitems);
        f_.free(nombre.value);
        return igual;
    }

    Window Buscar(Window padre, const std::string& titulo, int niveles) const {
        Window raiz = 0;
        Window abuelo = 0;
        Window* hijas = nullptr;
        unsigned cuantas = 0;
        if (f_.queryTree(display_, padre, &raiz, &abuelo, &hijas, &cuantas) == 0) return 0;
        Window encontrada = 0;
        for (unsigned i = 0; i < cuantas && encontrada == 0; ++i) {
            XWindowAttributes atributos{};
            if (!Atributos(hijas[i], atributos) || atributos.map_state != IsViewable) continue;
            if (Titulada(hijas[i], titulo)) {
                encontrada = hijas[i];
            } else if (niveles > 1) {
                encontrada = Buscar(hijas[i], titulo, niveles - 1);
            }
        }
        if (hijas != nullptr) f_.free(hijas);
        return encontrada;
    }

    bool CapturarEn(Window ventana, TCapturaX& captura) const {
        XWindowAttributes atributos{};
        if (display_ == nullptr || !Atributos(ventana, atributos) ||
            atributos.map_state != IsViewable)
            return false;
        const Window raiz = f_.defaultRootWindow(display_);
        XWindowAttributes pantalla{};
        int x = 0;
        int y = 0;
        Window hija = 0;
        if (!Atributos(raiz, pantalla) ||
            !f_.translateCoordinates(display_, ventana, raiz, 0, 0, &x, &y, &hija))
            return false;
        const int izquierda = std::max(x, 0);
        const int arriba = std::max(y, 0);
        const int derecha = std::min(x + atributos.width, pantalla.width);
        const int abajo = std::min(y + atributos.height, pantalla.height);
        if (derecha <= izquierda || abajo <= arriba) return false;
        return Leer(raiz, izquierda, arriba, derecha - izquierda, abajo - arriba, captura);
    }

    bool Leer(Window raiz, int x, int y, int ancho, int alto, TCapturaX& captura) const {
        XImage* imagen = f_.getImage(display_, raiz, x, y, unsigned(ancho), unsigned(alto),
                                     AllPlanes, ZPixmap);
        if (imagen == nullptr) return false;
        captura.ancho = ancho;
        captura.alto = alto;
        captura.pixeles.resize(size_t(ancho) * size_t(alto));
        const uint32_t mascara =
            uint32_t(imagen->red_mask | imagen->green_mask | imagen->blue_mask);
        if (EnOrdenDeCaptura(*imagen)) {
            CopiarFilas(*imagen, captura);
        } else {
            for (int fila = 0; fila < alto; ++fila) {
                for (int columna = 0; columna < ancho; ++columna) {
                    captura.pixeles[size_t(fila) * size_t(ancho) + size_t(columna)] =
                        uint32_t(imagen->f.get_pixel(imagen, columna, fila)) & mascara;
                }
            }
        }
        imagen->f.destroy_image(imagen);
        return true;
    }

    // Whether the image's pixels already lie in memory as a capture's: 32 bits each in this
    // machine's byte order, 0xRRGGBB in the low bits. A 24-bit display's images do.
    static bool EnOrdenDeCaptura(const XImage& imagen) {
        const int orden = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
        return imagen.format == ZPixmap && imagen.bits_per_pixel == 32 &&
               imagen.byte_order == orden && imagen.red_mask == 0xFF0000 &&
               imagen.green_mask == 0xFF00 && imagen.blue_mask == 0xFF &&
               imagen.bytes_per_line >= imagen.width * 4;
    }

    // Row by row, the unused top byte cleared: Xlib's pixel-by-pixel reader took the tests that
    // wait on captures more processor time than the program they watch.
    static void CopiarFilas(const XImage& imagen, TCapturaX& captura) {
        const size_t ancho = size_t(captura.ancho);
        for (int fila = 0; fila < captura.alto; ++fila) {
            std::memcpy(captura.pixeles.data() + size_t(fila) * ancho,
                        imagen.data + ptrdiff_t(fila) * imagen.bytes_per_line,
                        ancho * sizeof(uint32_t));
        }
        for (uint32_t& pixel : captura.pixeles) pixel &= 0xFFFFFFu;
    }

    void* xlib_ = nullptr;
    TFunciones f_;
    Display* display_ = nullptr;
};

}  // namespace prueba

// Xlib's short macros would rename GoogleTest's and the game's own names in the including file.
#undef Bool
#undef Status
#undef None
#undef Success
#undef Always
