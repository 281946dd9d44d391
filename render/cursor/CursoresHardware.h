#pragma once
// The mouse cursor shown by the system instead of drawn every frame: cursor pictures (32 x 32
// pixels of 32 bits, opaque where alpha is 128 or more) made into system cursors, in colour or
// monochrome, kept by picture name and selected by name. A device loss drops them all; the
// restore makes the selected one again with its hot spot.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/TablaHash.h"
#include "platform/Gfx.h"
#include "render/device/RecursoDispositivo.h"

class CLectorImagenes;
class IServiciosVentana;
namespace plat {
class Window;
}

// The pixel of a cursor picture that points.
struct TPuntoCaliente {
    int32_t x = 0;
    int32_t y = 0;
};

// The error of a picture that is not 32 x 32 pixels of 32 bits.
constexpr int32_t kErrorImagenCursor = 2;

class CCursoresHardware : public CRecursoDispositivo {
public:
    CCursoresHardware() = default;
    ~CCursoresHardware() override { End(); }
    CCursoresHardware(const CCursoresHardware&) = delete;
    CCursoresHardware& operator=(const CCursoresHardware&) = delete;

    // Starts empty and registers with the render device. servicios (may be null) shows the
    // system cursor when one is selected. 0, or the registration's error.
    [[nodiscard]] int32_t Init(CLectorImagenes* lector, CRenderDevice* renderDevice,
                               plat::GfxSystem* sistema, IServiciosVentana* servicios,
                               bool monocromo);
    // Shows no cursor, drops every cursor and unregisters.
    void End();

    // Shows the cursor of the picture (made on first use with the hot spot, or (0, 0)); null
    // shows none. The window is remembered for the restore.
    void PonerCursor(const char* nombre, plat::Window* ventana, const TPuntoCaliente* punto);
    // The cursor of the picture, made on first use. 0, or the picture's error with none. A
    // colour cursor made while the display is lost stays empty until the next loss.
    [[nodiscard]] int32_t DarCursor(const char* nombre, std::shared_ptr<plat::Cursor>* cursor,
                                    const TPuntoCaliente* punto);

    void Liberar() override;
    int32_t Restaurar(CRenderDevice& renderDevice, plat::GfxSystem& sistema) override;

    bool EstaIniciado() const { return iniciado; }
    int32_t DarNumCursores() const { return static_cast<int32_t>(entradas.size()); }
    const std::string& DarNombreActual() const { return nombreActual; }
    plat::Window* DarVentana() const { return ventana; }

private:
    struct TEntrada {
        std::shared_ptr<plat::Cursor> cursor;
        std::string nombre;
        TPuntoCaliente punto;
    };

    [[nodiscard]] int32_t CrearCursor(const char* nombre, TEntrada* entrada,
                                      const TPuntoCaliente* punto);
    // The picture's pixels (B, G, R, A); 0, or its error.
    [[nodiscard]] int32_t LeerImagen(const char* nombre, std::vector<uint8_t>* pixels);
    [[nodiscard]] int32_t CrearMonocromo(const std::vector<uint8_t>& pixels, TEntrada* entrada);
    [[nodiscard]] int32_t CrearColor(const std::vector<uint8_t>& pixels, TEntrada* entrada);
    bool PantallaPerdida() const;
    // Drops every cursor: an empty list and table.
    [[nodiscard]] int32_t Vaciar();

    bool iniciado = false;
    CLectorImagenes* lector = nullptr;
    std::vector<std::unique_ptr<TEntrada>> entradas;
    CTablaHash<TEntrada*> porNombre;
    CRenderDevice* renderDevice = nullptr;
    plat::GfxSystem* sistema = nullptr;
    IServiciosVentana* servicios = nullptr;
    std::string nombreActual;
    std::string nombreGuardado;
    bool monocromo = false;
    TPuntoCaliente puntoGuardado;
    plat::Window* ventana = nullptr;
};
