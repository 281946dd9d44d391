// The font's text: drawing in batches of glyph quads per page texture, measuring with the same
// pen, applying codes, and the printf entries, which format with a bound.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <limits>

#include "render/device/RenderDevice.h"
#include "render/device/Textura.h"
#include "render/draw/RenderContext.h"
#include "render/text/FormatoAncho.h"
#include "render/text/Fuente.h"
#include "render/text/LectorTexto.h"

namespace {

constexpr uint32_t kEspacio = 32;
constexpr uint32_t kNuevaLinea = 10;
constexpr uint32_t kTabulador = 9;
constexpr int64_t kColumnasTabulador = 4;
// A batch holds 3000 vertices; a glyph with its shadow takes twelve.
constexpr uint32_t kVerticesLote = 3000;
constexpr uint32_t kVerticesLleno = 2988;

// A float in pixels as an int32, toward zero; out-of-range values take the nearest bound.
int32_t Truncar(float valor) {
    constexpr float kLimite = 2147483648.0f;  // 2^31, exact in a float
    if (valor != valor) {
        return 0;
    }
    if (valor >= kLimite) {
        return std::numeric_limits<int32_t>::max();
    }
    if (valor <= -kLimite) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(valor);
}

// The pen runs in 64 bits so that no text can overflow it; results are given in 32.
int32_t Saturar(int64_t valor) {
    return static_cast<int32_t>(std::clamp<int64_t>(valor, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

int32_t Escalar(int32_t medida, float escala) {
    return Truncar(static_cast<float>(medida) * escala);
}

// The vertices of the glyph quads of one page texture, written into a locked block of the
// render device's screen vertex pool and drawn as a triangle list.
class CLoteGlifos {
public:
    explicit CLoteGlifos(CRenderDevice* dispositivo) : renderDevice(dispositivo) {}
    ~CLoteGlifos() { Cerrar(); }
    CLoteGlifos(const CLoteGlifos&) = delete;
    CLoteGlifos& operator=(const CLoteGlifos&) = delete;

    // Locks a block; false when the pool refuses.
    bool Abrir() {
        void* datos = nullptr;
        if (renderDevice->BloquearVertices(kFormatoPantalla, kVerticesLote, &datos, &buffer) !=
            0) {
            buffer = nullptr;
            return false;
        }
        vertices = static_cast<TVerticePantalla*>(datos);
        return true;
    }
    // Whether a glyph of that texture must go into a new block.
    bool PideOtro(CTextura* textura) const {
        return textura != texturaLote || numVertices >= kVerticesLleno;
    }
    // Draws what was collected and goes on with the texture in a new block; a block that holds
    // nothing yet is kept. False when no block could be locked.
    bool Renovar(CTextura* textura) {
        const bool nuevo = numVertices > 0;
        if (nuevo) {
            Cerrar();
        }
        texturaLote = textura;
        return !nuevo || Abrir();
    }
    // Two triangles: (top-right, bottom-right, top-left) and (bottom-left, top-left,
    // bottom-right).
    void AnadirQuad(const TVerticePantalla quad[4]) {
        for (int esquina : {0, 1, 2, 3, 2, 1}) {
            vertices[numVertices++] = quad[esquina];
        }
    }
    // Unlocks the block and draws what it holds.
    void Cerrar() {
        if (buffer == nullptr) {
            return;
        }
        plat::GfxVertexBuffer* salida = nullptr;
        const bool desbloqueado = renderDevice->DesbloquearVertices(buffer, &salida) == 0;
        buffer = nullptr;
        if (desbloqueado && numVertices > 0) {
            renderDevice->PonerEstado(TEstadoRender{texturaLote, nullptr, kEstadoPantalla});
            // A draw the device refuses leaves nothing to undo: the frame just lacks it.
            (void)renderDevice->DarDispositivo()->DrawPrimitiveVB(
                plat::Primitive::TriangleList, *salida, 0, numVertices, 0);
        }
        numVertices = 0;
    }

private:
    CRenderDevice* renderDevice;
    CBufferVertices* buffer = nullptr;
    TVerticePantalla* vertices = nullptr;
    uint32_t numVertices = 0;
    CTextura* texturaLote = nullptr;
};

// The glyph's quad from (x, y) in the quad order top-right, bottom-right, top-left, bottom-left.
void QuadGlifo(TVerticePantalla quad[4], float x, float y, const TGlifoFuente& glifo,
               const TEstiloTexto& estilo, float anchoPagina, float altoPagina) {
    const float derecha = x + static_cast<float>(glifo.ancho) * estilo.escalaX;
    const float abajo = y + static_cast<float>(glifo.alto) * estilo.escalaY;
    const float u0 = static_cast<float>(glifo.x) / anchoPagina;
    const float u1 = static_cast<float>(glifo.x + glifo.ancho) / anchoPagina;
    const float v0 = static_cast<float>(glifo.y) / altoPagina;
    const float v1 = static_cast<float>(glifo.y + glifo.alto) / altoPagina;
    const float xs[4] = {derecha, derecha, x, x};
    const float ys[4] = {y, abajo, y, abajo};
    const float us[4] = {u1, u1, u0, u0};
    const float vs[4] = {v0, v1, v0, v1};
    for (int i = 0; i < 4; i++) {
        quad[i] = TVerticePantalla{xs[i], ys[i], 0.0f, 1.0f, estilo.color, us[i], vs[i]};
    }
}

// The bounds of a measured text; a coordinate at the far end of the 32-bit range does not move
// the bound that starts there.
struct TCaja {
    int64_t minX = std::numeric_limits<int32_t>::max();
    int64_t minY = std::numeric_limits<int32_t>::max();
    int64_t maxX = std::numeric_limits<int32_t>::min();
    int64_t maxY = std::numeric_limits<int32_t>::min();

    void Incluir(int64_t x, int64_t y) {
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
};

void Poner(int32_t* salida, int64_t valor) {
    if (salida != nullptr) {
        *salida = Saturar(valor);
    }
}

// A narrow printf into the buffer, cut at its size; a null format gives an empty text.
void FormatearEstrecho(char (&texto)[kLongitudFormato + 1], const char* formato,
                       va_list argumentos) {
    texto[0] = 0;
    if (formato != nullptr) {
        std::vsnprintf(texto, sizeof(texto), formato, argumentos);
    }
}

// Reads the whole text for its codes.
void AplicarTodos(TEstiloTexto& estilo, CLectorTexto lector) {
    while (lector.LeerCaracter(estilo) != 0) {
    }
}

}  // namespace

bool CFuente::MoverPluma(uint32_t c, const TEstiloTexto& estilo, int32_t x, int64_t& px,
                         int64_t& py, bool conEspaciado) const {
    switch (c) {
        case kEspacio:
            px += Escalar(avanceEspacio, estilo.escalaX) + (conEspaciado ? estilo.espaciado : 0);
            return true;
        case kNuevaLinea:
            py += Escalar(altoLinea, estilo.escalaY);
            px = x;
            return true;
        case kTabulador: {
            // The remainder truncates toward zero, as the pen's columns always have.
            const int64_t columnas = kColumnasTabulador - px % kColumnasTabulador;
            px += Truncar(static_cast<float>(columnas * avanceEspacio) * estilo.escalaX);
            return true;
        }
        default:
            return false;
    }
}

int32_t CFuente::Dibujar(int32_t x, int32_t y, const TEstiloTexto& estilo,
                         CRenderContext* contexto, CLectorTexto lector) {
    CRenderDevice* dispositivo = contexto != nullptr ? contexto->DarRenderDevice() : nullptr;
    if (!iniciado || dispositivo == nullptr || dispositivo->DarDispositivo() == nullptr) {
        return 0;
    }
    TRectViewport recorte;
    contexto->DarViewport(&recorte);
    const bool conZBuffer = (dispositivo->DarBitsEstado() & kBitZBuffer) != 0;
    dispositivo->PonerZBuffer(false);
    dispositivo->PonerClipping(false);
    int64_t px = x, py = y;
    CLoteGlifos lote(dispositivo);
    TEstiloTexto actual = estilo;
    for (uint32_t c = lote.Abrir() ? lector.LeerCaracter(actual) : 0; c != 0;
         c = lector.LeerCaracter(actual)) {
        const TGlifoFuente* glifo = DarGlifo(c);
        if (MoverPluma(c, actual, x, px, py, true) || glifo == nullptr) {
            continue;
        }
        const TPagina& pagina = paginas[size_t(glifo->pagina)];
        if (lote.PideOtro(pagina.textura.get()) && !lote.Renovar(pagina.textura.get())) {
            break;
        }
        const int32_t dx = Escalar(glifo->offsetX, actual.escalaX);
        const int32_t dy = Escalar(glifo->offsetY, actual.escalaY);
        TVerticePantalla quad[4];
        QuadGlifo(quad, static_cast<float>(px + dx), static_cast<float>(py + dy), *glifo, actual,
                  static_cast<float>(pagina.ancho), static_cast<float>(pagina.alto));
        dispositivo->AjustarSubpixel(quad, 4);
        if ((actual.colorSombra >> 24) != 0) {
            TVerticePantalla sombra[4];
            for (int i = 0; i < 4; i++) {
                sombra[i] = quad[i];
                sombra[i].x += actual.sombraX;
                sombra[i].y += actual.sombraY;
                sombra[i].color = actual.colorSombra;
            }
            if (CRenderContext::RecortarQuad(sombra, recorte)) {
                lote.AnadirQuad(sombra);
            }
        }
        if (CRenderContext::RecortarQuad(quad, recorte)) {
            lote.AnadirQuad(quad);
        }
        px += int64_t(Escalar(glifo->avance, actual.escalaX)) + actual.espaciado;
    }
    lote.Cerrar();
    dispositivo->PonerClipping(true);
    dispositivo->PonerZBuffer(conZBuffer);
    return Saturar(px - x);
}

void CFuente::Medir(int32_t x, int32_t y, int32_t* minX, int32_t* minY, int32_t* ancho,
                    int32_t* alto, const TEstiloTexto& estilo, CLectorTexto lector) const {
    TCaja caja;
    caja.Incluir(x, y);
    int64_t px = x, py = y;
    TEstiloTexto actual = estilo;
    for (uint32_t c = lector.LeerCaracter(actual); c != 0; c = lector.LeerCaracter(actual)) {
        const TGlifoFuente* glifo = DarGlifo(c);
        if (!MoverPluma(c, actual, x, px, py, false) && glifo != nullptr) {
            const int64_t gx = px + Escalar(glifo->offsetX, actual.escalaX);
            const int64_t gy = py + Escalar(glifo->offsetY, actual.escalaY);
            caja.Incluir(gx, gy);
            caja.Incluir(gx + Escalar(glifo->ancho, actual.escalaX),
                         gy + Escalar(glifo->alto, actual.escalaY));
            px += Escalar(glifo->avance, actual.escalaX);
        }
        caja.Incluir(px, py);
    }
    Poner(minX, caja.minX);
    Poner(minY, caja.minY);
    Poner(ancho, caja.maxX - caja.minX);
    Poner(alto, caja.maxY - caja.minY);
}

int32_t CFuente::DibujarTexto(int32_t x, int32_t y, const TEstiloTexto& estilo,
                              CRenderContext* contexto, const char* texto) {
    return Dibujar(x, y, estilo, contexto, CLectorTexto(texto));
}

int32_t CFuente::DibujarTextoW(int32_t x, int32_t y, const TEstiloTexto& estilo,
                               CRenderContext* contexto, const char16_t* texto) {
    return Dibujar(x, y, estilo, contexto, CLectorTexto(texto));
}

int32_t CFuente::ImprimirF(int32_t x, int32_t y, const TEstiloTexto& estilo,
                           CRenderContext* contexto, const char* formato, ...) {
    char texto[kLongitudFormato + 1];
    va_list argumentos;
    va_start(argumentos, formato);
    FormatearEstrecho(texto, formato, argumentos);
    va_end(argumentos);
    return DibujarTexto(x, y, estilo, contexto, texto);
}

int32_t CFuente::ImprimirFW(int32_t x, int32_t y, const TEstiloTexto& estilo,
                            CRenderContext* contexto, const char16_t* formato, ...) {
    char16_t texto[kLongitudFormato + 1];
    va_list argumentos;
    va_start(argumentos, formato);
    FormatearAncho(texto, kLongitudFormato + 1, formato, argumentos);
    va_end(argumentos);
    return DibujarTextoW(x, y, estilo, contexto, texto);
}

void CFuente::MedirTexto(int32_t x, int32_t y, int32_t* minX, int32_t* minY, int32_t* ancho,
                         int32_t* alto, const TEstiloTexto& estilo, const char* texto) const {
    Medir(x, y, minX, minY, ancho, alto, estilo, CLectorTexto(texto));
}

void CFuente::MedirTextoW(int32_t x, int32_t y, int32_t* minX, int32_t* minY, int32_t* ancho,
                          int32_t* alto, const TEstiloTexto& estilo,
                          const char16_t* texto) const {
    Medir(x, y, minX, minY, ancho, alto, estilo, CLectorTexto(texto));
}

void CFuente::MedirF(int32_t x, int32_t y, int32_t* minX, int32_t* minY, int32_t* ancho,
                     int32_t* alto, const TEstiloTexto& estilo, const char* formato, ...) const {
    char texto[kLongitudFormato + 1];
    va_list argumentos;
    va_start(argumentos, formato);
    FormatearEstrecho(texto, formato, argumentos);
    va_end(argumentos);
    MedirTexto(x, y, minX, minY, ancho, alto, estilo, texto);
}

void CFuente::MedirFW(int32_t x, int32_t y, int32_t* minX, int32_t* minY, int32_t* ancho,
                      int32_t* alto, const TEstiloTexto& estilo, const char16_t* formato,
                      ...) const {
    char16_t texto[kLongitudFormato + 1];
    va_list argumentos;
    va_start(argumentos, formato);
    FormatearAncho(texto, kLongitudFormato + 1, formato, argumentos);
    va_end(argumentos);
    MedirTextoW(x, y, minX, minY, ancho, alto, estilo, texto);
}

void CFuente::AplicarCodigos(TEstiloTexto& estilo, const char* texto) const {
    AplicarTodos(estilo, CLectorTexto(texto));
}

void CFuente::AplicarCodigosW(TEstiloTexto& estilo, const char16_t* texto) const {
    AplicarTodos(estilo, CLectorTexto(texto));
}

void CFuente::AplicarCodigosF(TEstiloTexto& estilo, const char* formato, ...) const {
    char texto[kLongitudFormato + 1];
    va_list argumentos;
    va_start(argumentos, formato);
    FormatearEstrecho(texto, formato, argumentos);
    va_end(argumentos);
    AplicarCodigos(estilo, texto);
}

void CFuente::AplicarCodigosFW(TEstiloTexto& estilo, const char16_t* formato, ...) const {
    char16_t texto[kLongitudFormato + 1];
    va_list argumentos;
    va_start(argumentos, formato);
    FormatearAncho(texto, kLongitudFormato + 1, formato, argumentos);
    va_end(argumentos);
    AplicarCodigosW(estilo, texto);
}

int32_t CFuente::DarTopeMayuscula() const {
    int32_t tope = 0;
    MedirTexto(0, 0, nullptr, &tope, nullptr, nullptr, TEstiloTexto{}, "F");
    return tope;
}
