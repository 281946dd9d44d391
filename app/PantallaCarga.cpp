#include "app/PantallaCarga.h"

#include <cstdio>
#include <cstring>

#include "app/Aplicacion.h"
#include "app/DibujoPantallaCarga.h"
#include "app/ModoAplicacion.h"
#include "base/Fichero.h"
#include "base/Imagen.h"
#include "base/Texto.h"
#include "platform/Time.h"

namespace {

constexpr const char* kCarpetaTiempos = "temp\\";
constexpr const char* kCarpetaImagenes = "PantallasCarga\\";
constexpr int32_t kCrecimientoPares = 32;
constexpr int32_t kCabeceraTiempos = 8;
constexpr int32_t kBytesPar = 8;
// Each player the game start creates moves the bar this many percent; the world's load takes
// what is left.
constexpr int32_t kPorcientoJugador = 3;

// The bar and the restore picture of a class of display width, and where they go.
struct TClaseBarra {
    int32_t anchoMaximo;
    const char* barra;
    int32_t xBarra, yBarra;
    const char* restauracion;
    int32_t xRestauracion, yRestauracion;
};
constexpr TClaseBarra kClases[] = {
    {640, "BARRA_640.BMP", 241, 444, "RESTORE6.BMP", 270, 402},
    {800, "BARRA_800.BMP", 302, 557, "RESTORE8.BMP", 345, 500},
    {INT32_MAX, "BARRA_1024.BMP", 386, 713, "RESTORE1.BMP", 430, 641},
};

TEstadoPantallaCarga g;
uint32_t (*g_reloj)() = nullptr;
IDibujoPantallaCarga* g_dibujo = nullptr;

uint32_t Ahora() {
    return g_reloj != nullptr ? g_reloj() : plat::TickCount();
}

// The tick counter wraps: elapsed time is an unsigned difference.
int32_t Transcurrido() {
    return int32_t(Ahora() - g.inicio);
}

IDibujoPantallaCarga* Pantalla() {
    static CDibujoPantallaCarga dibujoDisplay;
    return g_dibujo != nullptr ? g_dibujo : &dibujoDisplay;
}

const TClaseBarra& ClaseActual() {
    const int32_t ancho = Pantalla()->DarAnchoPantalla();
    for (const TClaseBarra& clase : kClases) {
        if (ancho <= clase.anchoMaximo) {
            return clase;
        }
    }
    return kClases[2];
}

void Ruta(char* destino, const char* carpeta, const char* nombre) {
    std::snprintf(destino, kLongNombreCarga, "%s%s", carpeta, nombre);
}

// Only its size is needed here: the screen loads the pixels when it draws them. An image that
// cannot be read leaves the bar without columns.
void CargarBarra() {
    const TClaseBarra& clase = ClaseActual();
    Ruta(g.barra, kCarpetaImagenes, clase.barra);
    g.xBarra = clase.xBarra;
    g.yBarra = clase.yBarra;
    int32_t bits = 0;
    if (LeerInfoImagen(g.barra, g.anchoBarra, g.altoBarra, bits) != 0 || g.anchoBarra <= 0 ||
        g.altoBarra <= 0) {
        g.anchoBarra = 0;
        g.altoBarra = 0;
    }
}

void LiberarBarra() {
    g.barra[0] = '\0';
    g.anchoBarra = 0;
    g.altoBarra = 0;
    Pantalla()->Liberar();
}

void LiberarPares() {
    g.leidos.clear();
    g.totalLeido = 0;
}

void LiberarTodo() {
    LiberarPares();
    LiberarBarra();
}

void Mostrar(const char* imagen = nullptr, int32_t xImagen = 0, int32_t yImagen = 0) {
    TDibujoCarga dibujo;
    dibujo.barra = g.anchoBarra > 0 ? g.barra : nullptr;
    dibujo.x = g.xBarra;
    dibujo.y = g.yBarra;
    dibujo.columnas = g.dibujado;
    dibujo.alto = g.altoBarra;
    dibujo.imagen = imagen;
    dibujo.xImagen = xImagen;
    dibujo.yImagen = yImagen;
    Pantalla()->Dibujar(dibujo);
}

// Draws the bar up to r columns short of its right end. A display that cannot draw this step
// still counts the columns as drawn.
void DibujarBarra(int64_t r) {
    if (r < 0 || r > g.anchoBarra) {
        return;
    }
    g.dibujado = g.anchoBarra - int32_t(r);
    Mostrar();
}

void DibujarBarraEntera() {
    DibujarBarra(0);
}

// The columns left undrawn at part / total of the bar; none drawn for a total of 0.
void DibujarFraccion(int64_t parte, int64_t total) {
    if (total > 0) {
        DibujarBarra(g.anchoBarra - parte * g.anchoBarra / total);
    }
}

bool ExtensionEs(const char* nombre, const char* extension) {
    const char* punto = std::strrchr(nombre, '.');
    return punto != nullptr && CompararSinMayusculas(punto + 1, extension) == 0;
}

// "temp\" and the base name (after the last separator, without its last four characters) of the
// given name, then the suffix. Both separators count, so a name cannot climb out of "temp".
void NombreTiempos(const char* nombre, const char* sufijo) {
    const char* base = nombre;
    for (const char* c = nombre; *c != '\0'; c++) {
        if (*c == '\\' || *c == '/') {
            base = c + 1;
        }
    }
    const size_t largo = std::strlen(base);
    const int corte = largo > 4 ? int(largo - 4) : 0;
    std::snprintf(g.fichero, sizeof g.fichero, "%s%.*s%s", kCarpetaTiempos, corte, base, sufijo);
}

// Reads the timing file. The pair count is checked against the file's size and the total must be
// above 0; a file failing either counts as missing.
bool LeerTiempos() {
    CFichero* fichero = AbrirFichero(g.fichero, FICHERO_LECTURA_BINARIA);
    if (fichero == nullptr) {
        return false;
    }
    const int64_t tamano = fichero->DarTamano();
    const int32_t total = fichero->LeerEntero();
    const int32_t pares = fichero->LeerEntero();
    bool valido = tamano >= kCabeceraTiempos && total > 0 && pares >= 0 &&
                  int64_t(pares) <= (tamano - kCabeceraTiempos) / kBytesPar;
    if (valido) {
        g.leidos.resize(size_t(pares));
        for (TParCarga& par : g.leidos) {
            par.tiempo = fichero->LeerEntero();
            par.progreso = fichero->LeerEntero();
        }
        g.totalLeido = total;
    }
    CerrarFichero(fichero);
    return valido;
}

// A file that cannot be opened is not written (without the folder "temp", for one).
void EscribirTiempos() {
    if (CFichero* fichero = AbrirFichero(g.fichero, FICHERO_ESCRITURA_BINARIA)) {
        int error = fichero->EscribirEntero(Transcurrido());
        error |= fichero->EscribirEntero(int32_t(g.grabados.size()));
        for (const TParCarga& par : g.grabados) {
            error |= fichero->EscribirEntero(par.tiempo) | fichero->EscribirEntero(par.progreso);
        }
        static_cast<void>(error);  // a short file reads as missing next time
        CerrarFichero(fichero);
    }
    g.grabados.clear();
}

// The start shared by the mission and the game-setup displays: a display of that state for a
// name of the display's own kind; false when no bar is shown.
bool EmpezarCarga(const char* nombre, bool propio, const char* sufijo, int32_t estado) {
    LiberarTodo();
    g.estado = CARGA_NINGUNA;
    g.grabados.clear();
    if (nombre == nullptr) {
        return false;
    }
    if (propio) {
        NombreTiempos(nombre, sufijo);
        g.grabando = !LeerTiempos();
        if (!g.grabando || DebeGrabarLDR()) {
            g.estado = estado;
            CargarBarra();
        }
    }
    g.inicio = Ahora();
    g.progreso = 0;
    g.indice = 0;
    g.dibujado = 0;
    return g.estado == estado;
}

void GrabarPar() {
    const int32_t tiempo = Transcurrido();
    if (!g.grabados.empty() && tiempo - g.grabados.back().tiempo < kSeparacionParesCarga) {
        return;
    }
    if (g.grabados.size() == g.grabados.capacity()) {
        g.grabados.reserve(g.grabados.size() + kCrecimientoPares);
    }
    g.grabados.push_back(TParCarga{tiempo, g.progreso});
}

// Moves the bar to the recorded time of the current step, when the file has one.
void SeguirTiempos() {
    for (int32_t i = g.indice; i < int32_t(g.leidos.size()); i++) {
        const TParCarga& par = g.leidos[size_t(i)];
        if (par.progreso == g.progreso) {
            g.indice = i;
            if (g.totalLeido > 0) {
                DibujarBarra((int64_t(g.totalLeido) - par.tiempo) * g.anchoBarra / g.totalLeido);
            }
        } else if (par.progreso > g.progreso) {
            g.indice = i > 0 ? i - 1 : 0;
            return;
        }
    }
}

bool MuestraTiempos() {
    return g.estado == CARGA_MISION || (g.estado == CARGA_PARTIDA && g.fase == kFaseCargaMundo);
}

}  // namespace

void IniciarPantallaCargaModulo() {
    g = TEstadoPantallaCarga{};
    g.iniciado = true;
}

void TerminarPantallaCargaModulo() {
    if (g.iniciado) {
        LiberarTodo();
        g.iniciado = false;
    }
}

void IniciarCargaMision(const char* fichero, int32_t variante) {
    // Each variant of a mission keeps its own timings.
    char conVariante[kLongNombreCarga] = "";
    if (fichero != nullptr) {
        const int corte = int(std::strlen(fichero)) - 4;
        std::snprintf(conVariante, sizeof conVariante, "%.*s_%d.mis", corte > 0 ? corte : 0,
                      fichero, variante);
    }
    // This tree's missions are ".MSS" files, as are the catalogue's.
    const bool mision =
        fichero != nullptr && (ExtensionEs(fichero, "mis") || ExtensionEs(fichero, "mss"));
    EmpezarCarga(fichero != nullptr ? conVariante : nullptr, mision, "MIS.ldr", CARGA_MISION);
}

void TerminarCargaMision() {
    AvanzarProgresoCarga();
    if (g.estado != CARGA_MISION) {
        g.estado = CARGA_NINGUNA;
        return;
    }
    if (g.grabando) {
        EscribirTiempos();
    } else {
        LiberarPares();
    }
    LiberarBarra();
    g.estado = CARGA_NINGUNA;
}

void IniciarCargaPartida(const char* fichero, int32_t jugadores) {
    const bool partida = fichero != nullptr && ExtensionEs(fichero, "mss");
    if (EmpezarCarga(fichero, partida, "MSS.ldr", CARGA_PARTIDA)) {
        // The players' phase takes 3 percent of the bar per player after the recorded time.
        const auto resto = uint32_t(100 - int64_t(kPorcientoJugador) * jugadores);
        g.totalLeido = resto != 0 ? int32_t(uint32_t(g.totalLeido) * 100u / resto) : 0;
    }
    g.fase = kFaseCargaMundo;
    g.jugadores = jugadores;
    g.jugadorActual = 0;
}

void CambiarFaseCargaPartida() {
    if (g.estado != CARGA_PARTIDA || g.fase != kFaseCargaMundo) {
        return;
    }
    AvanzarProgresoCarga();
    if (g.grabando) {
        EscribirTiempos();
    }
    g.fase = kFaseCargaJugadores;
}

void AvanzarJugadorCarga() {
    if (g.estado != CARGA_PARTIDA || g.fase != kFaseCargaJugadores || g.grabando) {
        return;
    }
    const int64_t k = g.jugadorActual++;
    const int64_t porciento = 100 - (g.jugadores - k - 1) * kPorcientoJugador;
    DibujarBarra(g.anchoBarra - porciento * g.anchoBarra / 100);
}

void TerminarCargaPartida() {
    if (g.estado == CARGA_PARTIDA) {
        DibujarBarraEntera();
    }
    g.estado = CARGA_NINGUNA;
}

void AvanzarProgresoCarga() {
    AvisarCargaModo();
    if (MuestraTiempos()) {
        if (g.grabando) {
            GrabarPar();
        } else {
            SeguirTiempos();
        }
    }
    g.progreso++;
}

void PermitirPantallaRestaurar(bool permitir) {
    g.restaurarPermitido = permitir;
}

void IniciarPantallaRestaurar(int32_t total) {
    if (!g.restaurarPermitido) {
        return;
    }
    LiberarTodo();
    g.estado = CARGA_RESTAURAR;
    g.total = total;
    g.dibujado = 0;
    g.contador = 0;
    CargarBarra();
    const TClaseBarra& clase = ClaseActual();
    char imagen[kLongNombreCarga];
    Ruta(imagen, kCarpetaImagenes, clase.restauracion);
    Mostrar(imagen, clase.xRestauracion, clase.yRestauracion);
}

void AvanzarPantallaRestaurar() {
    if (g.estado != CARGA_RESTAURAR) {
        return;
    }
    AvisarCargaModo();
    DibujarFraccion(g.contador, g.total);
    g.contador++;
}

void TerminarPantallaRestaurar() {
    if (g.estado == CARGA_RESTAURAR) {
        DibujarBarraEntera();
        LiberarBarra();
    }
    g.estado = CARGA_NINGUNA;
}

void IniciarBarraProgreso(int32_t total) {
    LiberarTodo();
    g.estado = CARGA_PARTIDA_GUARDADA;
    g.dibujado = 0;
    g.contador = 0;
    g.total = total;
    CargarBarra();
}

void SumarProgresoBarra(int32_t cantidad) {
    g.contador += cantidad;
    if (g.estado != CARGA_PARTIDA_GUARDADA) {
        return;
    }
    AvisarCargaModo();
    if (g.total > 0) {
        const int64_t posicion = int64_t(g.contador) * g.anchoBarra / g.total;
        if (posicion <= g.anchoBarra) {
            DibujarBarra(g.anchoBarra - posicion);
        }
    }
}

void TerminarBarraProgreso() {
    if (g.estado == CARGA_PARTIDA_GUARDADA) {
        DibujarBarraEntera();
        LiberarBarra();
    }
    g.estado = CARGA_NINGUNA;
}

const TEstadoPantallaCarga& DarEstadoPantallaCarga() {
    return g;
}

void PonerRelojPantallaCarga(uint32_t (*reloj)()) {
    g_reloj = reloj;
}

void PonerDibujoPantallaCarga(IDibujoPantallaCarga* dibujo) {
    g_dibujo = dibujo;
}
