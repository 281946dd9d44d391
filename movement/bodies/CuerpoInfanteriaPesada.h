#pragma once
// The heavy infantry's body: its armed postures follow its formation's stance (offensive,
// defensive, or by its place in a testudo), it covers itself when it draws in a testudo, strokes,
// loads, throws and hides.
#include "movement/bodies/CuerpoUnidad.h"

constexpr int32_t kCuerpoInfanteriaPesada = 20;

class CCuerpoInfanteriaPesada : public CCuerpoUnidad {
public:
    CCuerpoInfanteriaPesada() : CCuerpoUnidad(kCuerpoInfanteriaPesada) {}

    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override {
        return SerializarEnBloque(archivo, contexto);
    }
    bool ComprobarFinAnimacion() override;
    bool ComprobarFinEspera() override;
    void PonerReposo() override;
    void PonerAndar() override;
    void Ocultarse() override { PedirGesto(ESTADO_CUERPO_OCULTARSE); }
    void Descubrirse() override { PedirGesto(ESTADO_CUERPO_DESCUBRIRSE); }
    // A running troop's soldier draws at once, without a gesture.
    void Desenfundar() override;
    void Enfundar() override { PedirTrasCiclo(ESTADO_CUERPO_ENFUNDAR); }
    void Golpear() override { PedirGesto(ESTADO_CUERPO_ATACAR); }
    void Disparar() override;
    void Cargar() override { PedirGesto(ESTADO_CUERPO_CARGAR); }
    void MorirCayendo() override { MorirAlCaer(); }
    void Morir() override { MorirDePie(); }

protected:
    // The soldier's place in the testudo (0 to 4; 5 none): the kind of its formation place.
    virtual int32_t Lugar() const;

private:
    // The idle or walk is refused while the drawing or covering gesture plays.
    bool RefusaCiclo(int32_t nuevo) const;
    TGesto ReposoArmado() const;
    TGesto AndarArmado() const;
    // The postures that follow drawing: walking (or running) armed, and the armed idle.
    TGesto AndarTrasDesenfundar() const;
    TGesto ReposoTrasDesenfundar() const;
    // Drawing in a testudo covers the soldier by its place instead.
    bool Cubrirse();
    bool TerminarGesto();
};
