#pragma once
// A structure's graphic object under the fog of war: the live object, which the game changes, and
// a copy that keeps the look the local player last saw. While none of the live object's cells
// is seen the copy is shown, so a village taken or a wall broken out of sight looks unchanged
// until the player's troops see it again; the ground colours under it wait likewise.
#include <cstdint>
#include <memory>

#include "engine3d/models/ObjetoGrafico.h"
#include "world/IObjetoGraficoConMemoria.h"

class CEscenarioVisual;
class CModelo;

class CObjetoGraficoConMemoria : public IObjetoGraficoConMemoria {
public:
    CObjetoGraficoConMemoria() = default;
    ~CObjetoGraficoConMemoria() override { End(); }
    CObjetoGraficoConMemoria(const CObjetoGraficoConMemoria&) = delete;
    CObjetoGraficoConMemoria& operator=(const CObjetoGraficoConMemoria&) = delete;

    // Both objects on the model, over the scenery's terrain. 0, or 1 without a model.
    [[nodiscard]] int32_t Init(CModelo* modelo, CEscenarioVisual* escenario);
    void End();

    // --- the fog of war ---
    // The copy takes the live object's whole visible state.
    void Copiar();
    // Each tick and each drawn frame: a snapshot when the live object goes out of sight, the
    // waiting ground colours applied when it comes back.
    void Actualizar(bool oculto);
    // A snapshot when some cell of the live object is seen.
    void Refrescar();
    // After the owner placed or rebuilt the structure: the copy at the live object's place, the
    // covered cells and fixed meshes placed anew; a structure placed on unseen ground is
    // remembered, and with ocultarCopia shows nothing until seen.
    void Colocar(bool ocultarCopia);
    CObjetoGrafico* DarVivo() const { return vivo.get(); }
    CObjetoGrafico* DarMostrado() const { return recordado ? copia.get() : vivo.get(); }
    bool IsRecordado() const { return recordado; }
    // The byte set to 1 in each frame the object is drawn; the owner keeps it alive.
    void PonerReferenciaDibujo(uint8_t* referencia) { referenciaDibujo = referencia; }
    void MarcarDibujado() const;
    bool DarResaltado() const { return resaltado; }
    // The live object's animation by name (none or an unknown name stops it), its frame counts
    // and its model's object records.
    void PonerAnimacionPorNombre(const char* nombre, int32_t frame, bool bucle, float velocidad) {
        vivo->PonerAnimacionPorNombre(nombre, frame, bucle, velocidad);
    }
    int32_t DarNumFrames(int32_t indice) const { return vivo->DarNumFrames(indice); }
    TMallaModelo* DarRegistroObjeto(int32_t indice) const {
        return vivo->DarRegistroObjeto(indice);
    }
    // Switches the shadow of both objects off (-1) or back to the kind last set.
    void PonerSombra(bool activa);
    int32_t DarTipoSombraGuardado() const { return vivo->DarSegundoTipoSombra(); }

    // --- IObjetoGraficoConMemoria ---
    void PonerVisible(bool visible) override;
    bool EstaVisible() const override { return vivo && vivo->IsVisible(); }
    void PonerTransformacion(const TCuaternion& orientacion, const TVector3& posicion) override;
    void PonerGeometria(const char* nombre) override;
    void PonerObjeto(int32_t indice) override { vivo->PonerObjeto(indice); }
    void PonerObjetoCopia(int32_t indice) override { copia->PonerObjeto(indice); }
    int32_t DarObjeto() const override { return vivo->DarObjeto(); }
    int32_t DarObjetoCopia() const override { return copia->DarObjeto(); }
    void PonerAnimacion(int32_t indice, int32_t frame, float velocidad) override;
    void PonerAnimacionCopia(int32_t indice, int32_t frame, float velocidad) override;
    int32_t DarAnimacion() const override { return vivo->DarAnimacionActual(); }
    int32_t DarAnimacionCopia() const override { return copia->DarAnimacionActual(); }
    int32_t DarFrame() const override { return vivo->DarFrameActual(); }
    int32_t DarFrameCopia() const override { return copia->DarFrameActual(); }
    int32_t DarIndiceAnimacion(const char* nombre) const override;
    void AvanzarAnimacion(int32_t tiempo) override;
    void PonerFrame(int32_t frame) override { vivo->PonerFrame(frame); }
    // Kept only: highlighting changes no drawing.
    void PonerResaltado(bool nuevo) override { resaltado = nuevo; }
    void PonerTipoSombra(int32_t tipo) override;
    int32_t DarTipoSombra() const override { return vivo->DarTipoSombra(); }
    void PonerTamanoSombra(float ancho, float alto) override;
    void PonerDesplazamientoSombra(float x, float z) override;
    void PonerVarianteTextura(int32_t variante) override;
    void Sincronizar() override { Colocar(false); }
    void PonerEstadoSuelo(const TEstadoSuelo* estado) override;

private:
    void AplicarSuelo(const TEstadoSuelo* estado);

    bool iniciado = false;
    std::unique_ptr<CObjetoGrafico> vivo;
    std::unique_ptr<CObjetoGrafico> copia;
    bool recordado = false;
    const TEstadoSuelo* sueloAplicado = nullptr;
    const TEstadoSuelo* sueloPendiente = nullptr;
    CEscenarioVisual* escenario = nullptr;
    uint8_t* referenciaDibujo = nullptr;
    bool resaltado = false;
};
