// Pedido de distribuição de DF-e de interesse (distDFeInt), escrito pelo gerador.
#pragma once

#include "fiscal/foundation/ConversaoGeral.h"
#include "fiscal/foundation/TGerador.h"

#include <QString>

/// O NSU como número: vazio (depois de aparado) é 0; outro texto que não seja número de até 15
/// dígitos lança EDIDuNFeException com Campo no texto, antes de qualquer envio.
qint64 LerNSU(const QString& Texto, const QString& Campo);
/// O NSU escrito com 15 dígitos (zeros à esquerda); a mesma conferência de LerNSU.
QString FormatarNSU(const QString& Texto, const QString& Campo);

/// Monta o distDFeInt com o ambiente, a UF e o documento do interessado e um só grupo de
/// consulta: pelo NSU, pela chave ou pelo último NSU recebido, nessa ordem.
class TDistDFeInt
{
public:
    TDistDFeInt(const QString& AVersao, const QString& ANameSpace, const QString& AtagGrupoMsg,
                const QString& AtagconsChDFe, const QString& AtagchDFe, bool AGerarcUFAutor);

    TGerador& Gerador() { return FGerador; }
    TpcnTipoAmbiente tpAmb() const { return FtpAmb; }
    void SettpAmb(TpcnTipoAmbiente Valor) { FtpAmb = Valor; }
    int cUFAutor() const { return FcUFAutor; }
    void SetcUFAutor(int Valor) { FcUFAutor = Valor; }
    QString CNPJCPF() const { return FCNPJCPF; }
    void SetCNPJCPF(const QString& Valor) { FCNPJCPF = Valor; }
    QString ultNSU() const { return FultNSU; }
    void SetultNSU(const QString& Valor) { FultNSU = Valor; }
    QString NSU() const { return FNSU; }
    void SetNSU(const QString& Valor) { FNSU = Valor; }
    QString Chave() const { return FChave; }
    void SetChave(const QString& Valor) { FChave = Valor; }

    /// Verdadeiro quando o gerador não juntou alerta (chave ou documento inválidos); o texto é
    /// gerado de todo jeito. Um NSU que não é número lança (LerNSU).
    bool GerarXML();
    /// Data e hora atuais "yyyymmddhhnnss" + "-con-dist-dfe.xml".
    QString ObterNomeArquivo() const;

private:
    TGerador FGerador;
    TpcnTipoAmbiente FtpAmb = TpcnTipoAmbiente::taHomologacao;
    int FcUFAutor = 0;
    QString FCNPJCPF;
    QString FultNSU;
    QString FNSU;
    QString FChave;
    QString FVersao;
    QString FNameSpace;
    QString FtagGrupoMsg;
    QString FtagconsChDFe;
    QString FtagchDFe;
    bool FGerarcUFAutor = true;
};
