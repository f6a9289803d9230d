// O componente PIX: recebedor, PSP com a chave e a geração do código estático.
#pragma once

#include "pos/pix/RotinasPIX.h"

#include <QString>

enum TDIDuPixAmbiente
{
    ambTeste,
    ambProducao
};

/// O PSP que guarda a chave PIX da loja (nenhum serviço do banco é chamado).
class TDIDuPSPBancoDoBrasil
{
public:
    const QString& ChavePIX() const { return FChavePIX; }
    TDIDuPIXTipoChave TipoChave() const { return FTipoChave; }
    /// Chave de tipo desconhecido lança EDIDuPixException "Chave Inválida: " e a chave.
    void SetChavePIX(const QString& Valor);

private:
    QString FChavePIX;
    TDIDuPIXTipoChave FTipoChave = tchNenhuma;
};

/// Quem recebe: nome (25 caracteres) e cidade (15) sem acentos, CEP só com dígitos.
class TDIDuPixRecebedor
{
public:
    const QString& Nome() const { return FNome; }
    void SetNome(const QString& Valor);
    const QString& Cidade() const { return FCidade; }
    void SetCidade(const QString& Valor);
    const QString& CEP() const { return FCEP; }
    void SetCEP(const QString& Valor);
    QString UF;
    int CodCategoriaComerciante = 0;

private:
    QString FNome, FCidade, FCEP;
};

/// Gera o BR Code do PIX estático com os dados do recebedor e a chave do PSP.
class TDIDuPixCD
{
public:
    TDIDuPixRecebedor Recebedor;
    TDIDuPixAmbiente Ambiente = ambTeste;
    int TimeOut = 0;
    TDIDuPSPBancoDoBrasil* PSP = nullptr;

    /// O texto completo com o CRC. Sem PSP lança "Componente DIDuPSP não atribuido"; sem nome,
    /// cidade ou chave válida lança EDIDuPixException com os problemas, um por linha.
    QString GerarQRCodeEstatico(Currency Valor, const QString& infoAdicional,
                                const QString& TxId) const;
};
