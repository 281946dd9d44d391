#pragma once
// The rider's body: it bends its walk into turns, swings about on the spot, reins in, draws its
// weapon and keeps the drawing's last frame, strokes, and carries its effects higher.
#include "movement/bodies/CuerpoUnidad.h"

constexpr int32_t kCuerpoJinete = 7;

class CCuerpoJinete : public CCuerpoUnidad {
public:
    CCuerpoJinete() : CCuerpoJinete(kCuerpoJinete) {}

    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override {
        return SerializarEnBloque(archivo, contexto);
    }
    bool ComprobarFinAnimacion() override;
    bool ComprobarFinEspera() override;
    void PonerReposo() override;
    void PonerAndar() override;
    void DarMediaVuelta() override { MediaVueltaEnSitio(); }
    void GirarDerecha() override { GirarEnSitio(ANIM_GIRO_180_DCHA); }
    void GirarIzquierda() override { GirarEnSitio(ANIM_GIRO_180_IZQ); }
    void Frenar(bool conEspera) override { FrenarComun(conEspera); }
    void Enfundar() override { PedirTrasCiclo(ESTADO_CUERPO_ENFUNDAR); }
    void Desenfundar() override { PedirTrasCiclo(ESTADO_CUERPO_DESENFUNDAR); }
    void Golpear() override;
    void Morir() override { MorirDePie(); }
    void ColocarEfecto(const TManejadorEfecto& efecto) override;

protected:
    // The riders over this one: the horse archers and the charging horsemen.
    explicit CCuerpoJinete(int32_t tipoCuerpo) : CCuerpoUnidad(tipoCuerpo) {}
    // The riders' save: the soldier body's in one block, and one more for a rider over this one.
    [[nodiscard]] int SerializarJinete(CArchivo* archivo, CContextoSerializacion* contexto) {
        return EnBloque(archivo, contexto,
                        [&] { return CCuerpoJinete::Serializar(archivo, contexto); });
    }
};
