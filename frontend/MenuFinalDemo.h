#pragma once
// "MenuFinalDemo": the closing screen. The pictures of "ScreenshotsDemo" follow one another, each
// fading in, held and fading out over 77 logic steps; then the trailer plays, and after it the
// program quits. A click (or Escape) ends the pictures at once; one after the trailer quits.
#include <cstdint>
#include <string>
#include <vector>

#include "frontend/MenuVentana.h"

class CMenuFinalDemo : public CMenuVentana {
public:
    static constexpr const char* kPatron = "ScreenshotsDemo\\*.*";
    static constexpr const char* kCarpeta = "ScreenshotsDemo\\";
    static constexpr const char* kTrailer = "TrailerDemo.avi";
    static constexpr const char* kEstilo = "RT_EstiloDemoScreenshots";
    static constexpr const char* kControlImagen = "Screenshot";
    // The counter's last value: each picture shows for kTicksImagen + 1 steps.
    static constexpr int32_t kTicksImagen = 76;

    // The window, then the pictures listed in name order (letter case aside).
    [[nodiscard]] int32_t Init(CGestorPantallas* gestor, const TDescControlGUI& desc,
                               uint32_t flags, const char* parametros) override;
    using CVentanaGUI::Init;
    void End() override;
    // Shown: no cursor and no tooltip.
    void Activar() override;
    void Tick(uint32_t tiempo) override;
    bool BotonRaton(int32_t px, int32_t py, uint32_t pulsado, int32_t boton, bool dentro) override;
    bool NotificarEvento(const TEventoGUI& evento) override;

    // The picture's alpha (0-255) at the counter's step.
    static int32_t DarAlfa(int32_t contador);

    int32_t DarContador() const { return contador; }
    // The picture shown; null when none.
    const char* DarImagenActual() const;
    bool TrailerVisto() const { return trailerVisto; }
    const std::vector<std::string>& DarImagenes() const { return imagenes; }

private:
    void ListarImagenes();
    void SiguienteImagen();
    void PonerColorEstilo(uint32_t color) const;
    // The first time the trailer plays; any later time the program quits.
    void TerminarSecuencia();

    int32_t contador = kTicksImagen;
    std::vector<std::string> imagenes;
    int32_t actual = -1;
    bool trailerVisto = false;
};
