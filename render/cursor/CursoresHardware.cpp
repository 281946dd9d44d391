/*
 * Turns cursor pictures into system cursors and keeps them by picture name, so a cursor once made
 * is reused until the table is emptied. PonerCursor goes through DarCursor, which searches
 * porNombre and on a miss runs CrearCursor, LeerImagen and one of the two converters. The list
 * entradas owns the records while porNombre holds bare pointers to them, so both are emptied
 * together. On a device loss Liberar saves the selected name and hot spot, and Restaurar selects
 * that picture again through PonerCursor.
 */
#include "render/cursor/CursoresHardware.h"

#include "render/device/DisplayDevice.h"
#include "render/device/RenderDevice.h"
#include "render/textures/LectorImagenes.h"

namespace {

constexpr int32_t kLado = plat::kCursorSide;
constexpr size_t kNumPixels = size_t(kLado) * kLado;
constexpr int32_t kBitsCursor = 32;
constexpr int kNumCubetas = 100;
// A pixel shows from this alpha up.
constexpr uint8_t kAlfaOpaco = 128;
// Full alpha of an ARGB word. Pixels under the threshold keep the word 0, so a colour cursor has
// no half-transparent edge.
constexpr uint32_t kOpaco = 0xFF000000;

bool Opaco(const std::vector<uint8_t>& pixels, size_t i) {
    return pixels[4 * i + 3] >= kAlfaOpaco;
}

}  // namespace

int32_t CCursoresHardware::Init(CLectorImagenes* lectorImagenes, CRenderDevice* device,
                                plat::GfxSystem* sistemaGrafico,
                                IServiciosVentana* serviciosVentana, bool cursoresMonocromos) {
    // A repeated Init first unregisters from the former device, while renderDevice still points to
    // it.
    End();
    lector = lectorImagenes;
    renderDevice = device;
    sistema = sistemaGrafico;
    servicios = serviciosVentana;
    monocromo = cursoresMonocromos;
    nombreActual.clear();
    nombreGuardado.clear();
    puntoGuardado = TPuntoCaliente{};
    ventana = nullptr;
    if (Vaciar() != 0) {
        return 1;
    }
    const int32_t error = renderDevice->RegistrarRecurso(this);
    if (error != 0) {
        porNombre.Liberar();
        return error;
    }
    // Set last: after a failed Init, End and PonerCursor do nothing.
    iniciado = true;
    return 0;
}

// The render device must still exist here, also when the destructor makes the call, because a
// started object unregisters from it.
void CCursoresHardware::End() {
    if (!iniciado) {
        return;
    }
    if (sistema != nullptr) {
        sistema->SetCursor(nullptr);
    }
    entradas.clear();
    porNombre.Liberar();
    renderDevice->QuitarRecurso(this);
    iniciado = false;
}

int32_t CCursoresHardware::Vaciar() {
    entradas.clear();
    return porNombre.Init(kNumCubetas);
}

void CCursoresHardware::PonerCursor(const char* nombre, plat::Window* ventanaCursor,
                                    const TPuntoCaliente* punto) {
    if (!iniciado) {
        return;
    }
    ventana = ventanaCursor;
    std::shared_ptr<plat::Cursor> cursor;
    if (nombre != nullptr) {
        // Stored before the cursor is made, so a picture that fails now is still tried again after
        // a device loss.
        nombreActual = nombre;
        // A picture that cannot be made shows no cursor.
        (void)DarCursor(nombre, &cursor, punto);
        if (servicios != nullptr) {
            servicios->MostrarCursorSistema(true);
        }
    } else {
        nombreActual.clear();
    }
    sistema->SetCursor(std::move(cursor));
}

// The hot spot counts when the cursor is made; a later call with another one gets the stored
// cursor unchanged. A failed picture is not stored, so the next call reads it again.
int32_t CCursoresHardware::DarCursor(const char* nombre, std::shared_ptr<plat::Cursor>* cursor,
                                     const TPuntoCaliente* punto) {
    cursor->reset();
    TEntrada* entrada = porNombre.BuscarElemento(nombre);
    if (entrada == nullptr) {
        auto nueva = std::make_unique<TEntrada>();
        const int32_t error = CrearCursor(nombre, nueva.get(), punto);
        if (error != 0) {
            return error;
        }
        // The table can keep the bare pointer because the record lives on the heap: growth of
        // entradas moves the owners, not the records.
        if (porNombre.Insertar(nombre, nueva.get()) != 0) {
            return 1;
        }
        entrada = nueva.get();
        entradas.push_back(std::move(nueva));
    }
    *cursor = entrada->cursor;
    return 0;
}

int32_t CCursoresHardware::CrearCursor(const char* nombre, TEntrada* entrada,
                                       const TPuntoCaliente* punto) {
    entrada->punto = punto != nullptr ? *punto : TPuntoCaliente{};
    entrada->nombre = nombre;
    std::vector<uint8_t> pixels;
    const int32_t error = LeerImagen(nombre, &pixels);
    if (error != 0) {
        return error;
    }
    return monocromo ? CrearMonocromo(pixels, entrada) : CrearColor(pixels, entrada);
}

int32_t CCursoresHardware::LeerImagen(const char* nombre, std::vector<uint8_t>* pixels) {
    int32_t ancho = 0, alto = 0, bits = 0;
    const int error = lector->DarInfo(nombre, &ancho, &alto, &bits);
    if (error != 0) {
        return error;
    }
    // The buffer holds exactly one cursor picture: anything else would be read past it.
    if (ancho != kLado || alto != kLado || bits != kBitsCursor) {
        return kErrorImagenCursor;
    }
    pixels->assign(kNumPixels * 4, 0);
    return lector->Leer(nombre, pixels->data());
}

int32_t CCursoresHardware::CrearMonocromo(const std::vector<uint8_t>& pixels,
                                          TEntrada* entrada) {
    // Opaque pixels show white, transparent ones the screen.
    std::vector<uint8_t> planoY(plat::kCursorPlaneBytes, 0), planoO(plat::kCursorPlaneBytes, 0);
    for (size_t i = 0; i < kNumPixels; i++) {
        // The leftmost pixel is the highest bit. Pixel 10 gives 0x80 >> 2 = 0x20 in byte 1.
        const uint8_t bit = uint8_t(0x80 >> (i % 8));
        (Opaco(pixels, i) ? planoO : planoY)[i / 8] |= bit;
    }
    return static_cast<int32_t>(sistema->CreateMonochromeCursor(
        planoY.data(), planoO.data(), entrada->punto.x, entrada->punto.y, entrada->cursor));
}

int32_t CCursoresHardware::CrearColor(const std::vector<uint8_t>& pixels, TEntrada* entrada) {
    if (PantallaPerdida()) {
        return 0;
    }
    std::vector<uint32_t> argb(kNumPixels, 0);
    for (size_t i = 0; i < kNumPixels; i++) {
        if (Opaco(pixels, i)) {
            const uint8_t* bgr = &pixels[4 * i];
            // The picture's B, G, R bytes become one ARGB word: 0x10, 0x20, 0x30 give 0xFF302010.
            argb[i] = kOpaco | uint32_t(bgr[2]) << 16 | uint32_t(bgr[1]) << 8 | bgr[0];
        }
    }
    return static_cast<int32_t>(sistema->CreateColorCursor(argb.data(), entrada->punto.x,
                                                           entrada->punto.y, entrada->cursor));
}

// A device without a surface counts as lost too.
bool CCursoresHardware::PantallaPerdida() const {
    const std::shared_ptr<plat::GfxSurface>& superficie = renderDevice->DarSuperficie();
    return superficie == nullptr || superficie->IsLost() != plat::gfxerr::Ok;
}

void CCursoresHardware::Liberar() {
    puntoGuardado = TPuntoCaliente{};
    // The hot spot lives in the record, so it is copied before Vaciar destroys it. With no record
    // for the name it stays (0, 0).
    if (const TEntrada* actual = porNombre.BuscarElemento(nombreActual.c_str())) {
        puntoGuardado = actual->punto;
    }
    nombreGuardado = nombreActual;
    nombreActual.clear();
    // Out of memory for the buckets leaves a table that finds nothing and makes cursors anew.
    (void)Vaciar();
}

int32_t CCursoresHardware::Restaurar(CRenderDevice& device, plat::GfxSystem& sistemaGrafico) {
    // The device and system given here replace the old pointers before PonerCursor uses them.
    renderDevice = &device;
    sistema = &sistemaGrafico;
    PonerCursor(nombreGuardado.empty() ? nullptr : nombreGuardado.c_str(), ventana,
                &puntoGuardado);
    return 0;
}
