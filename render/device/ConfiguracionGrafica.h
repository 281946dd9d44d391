#pragma once
// The graphics settings chosen at start for this machine: the card database's words for the card,
// refined by the free texture memory and the command line. The settings word says how the display
// and render devices are driven; the options word how much the 3D engine draws.
#include <cstdint>

class CDisplayDevice;

// Settings word.
constexpr uint32_t kAjusteSinMipmap = 0x1;
constexpr uint32_t kAjusteCursorSoftware = 0x2;
constexpr uint32_t kAjusteCursorMonocromo = 0x4;
constexpr uint32_t kAjusteGestionTexturas = 0x8;
constexpr uint32_t kAjusteSubpixelDX = 0x10;
constexpr uint32_t kAjusteSubpixelOGL = 0x20;
constexpr uint32_t kAjusteSubpixelFSAA = 0x40;
constexpr uint32_t kAjusteTexturasBajas = 0x80;
constexpr uint32_t kAjusteBltPantallaCompleta = 0x100;

// Options word.
constexpr uint32_t kOpcionMallaBaja = 0x1;
constexpr uint32_t kOpcionAlfaTest = 0x2;
constexpr uint32_t kOpcionDetallesAltos = 0x4;
constexpr uint32_t kOpcionSinEfectosAtmosfera = 0x8;
constexpr uint32_t kOpcionSinNubes = 0x10;
constexpr uint32_t kOpcionAguaAlta = 0x20;
constexpr uint32_t kOpcionSinBlending = 0x40;
constexpr uint32_t kOpcion32Bpp = 0x80;
constexpr uint32_t kOpcionRes640 = 0x100;
constexpr uint32_t kOpcionRes800 = 0x200;
constexpr uint32_t kOpcionRes1024 = 0x400;

// The database the detection reads.
constexpr const char* kFicheroBaseDatosTarjetas = "misc\\dataBaseCards.dat";

// What the detection asks of the command line, which the program shell owns: whether an option
// is given, its name matched without regard to letter case.
class IOpcionesLineaComandos {
public:
    virtual ~IOpcionesLineaComandos() = default;
    virtual bool HayOpcion(const char* nombre) const = 0;
};

class CConfiguracionGrafica {
public:
    // Reads the card database, looks the display's card up, then lets little free texture memory
    // and the command line (may be null) change the words. Returns 0.
    int32_t Detectar(CDisplayDevice* display, const IOpcionesLineaComandos* opciones);

    bool EstaDetectada() const { return detectada; }
    uint32_t DarAjustes() const { return ajustes; }
    uint32_t DarOpciones() const { return opciones; }

private:
    void AjustarMemoriaLibre(CDisplayDevice* display);
    void AplicarLineaComandos(const IOpcionesLineaComandos* linea);

    bool detectada = false;
    uint32_t ajustes = 0;
    uint32_t opciones = 0;
};

// Applies a settings word to the display device and its render device: the sub-pixel mode, texture
// management, low-quality textures, no mipmaps and presenting by blit. Nothing is cleared.
void AplicarConfiguracionGrafica(CDisplayDevice* display, uint32_t ajustes);
