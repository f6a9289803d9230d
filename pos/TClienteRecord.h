// O destinatário da NFC-e e o cliente atual da venda do PDV.
#pragma once

#include <QString>

/// O cliente da venda: lido do cadastro pelo código ou pelo documento (CPF/CNPJ). Usado pela
/// tela de venda (cliente atual) e pelo serviço da NFC-e (destinatário).
struct TClienteRecord
{
    int IDCliente = 0;
    QString Documento;
    QString Nome, NomeFantasia, Endereco, Numero, Complemento, Referencia, Bairro;
    int IDCidade = 0;
    QString Cidade;
    /// Só dígitos.
    QString Fone;
    int IDUF = 0;
    QString UF;
    int CEP = 0;
    int IDPais = 1058;
    QString Pais = QStringLiteral("BRASIL");
    QString Email;

    /// Tudo vazio ou 0, país 1058 "BRASIL".
    void Limpar();
    /// O cliente do código (negativo: só limpa). Sem linha fica limpo.
    void GetByID(int aCliente);
    /// O cliente do documento, com ou sem a máscara; sem linha, só o Documento fica.
    void GetCliente(const QString& aDocumento);
};
